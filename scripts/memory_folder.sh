#!/usr/bin/env bash
# Prints a folder in memory (a tmpfs with room to spare) to keep throwaway
# files in that are written often and never need to outlive the machine;
# prints nothing and fails when there is none. The caller makes its own
# folder there under a name it knows beforehand (scratch_folder in
# stoppable.sh), so its clean-up covers the folder from the moment it exists.
set -euo pipefail
need_kb=$((4 * 1024 * 1024))
for base in /dev/shm /run/shm; do
  [ -d "$base" ] && [ -w "$base" ] || continue
  [ "$(stat -f -c %T "$base" 2>/dev/null)" = "tmpfs" ] || continue
  free_kb=$(df -Pk "$base" | awk 'NR == 2 { print $4 }')
  [ "${free_kb:-0}" -ge "$need_kb" ] || continue
  echo "$base"
  exit 0
done
exit 1
