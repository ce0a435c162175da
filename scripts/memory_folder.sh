#!/usr/bin/env bash
# Makes a new folder in memory (a tmpfs with room to spare) for throwaway
# files that are written often and never need to outlive the machine, and
# prints its path; prints nothing and fails when there is none.
# Usage: memory_folder.sh <name-prefix>
set -euo pipefail
prefix=${1:-vurn}
need_kb=$((4 * 1024 * 1024))
for base in /dev/shm /run/shm; do
  [ -d "$base" ] && [ -w "$base" ] || continue
  [ "$(stat -f -c %T "$base" 2>/dev/null)" = "tmpfs" ] || continue
  free_kb=$(df -Pk "$base" | awk 'NR == 2 { print $4 }')
  [ "${free_kb:-0}" -ge "$need_kb" ] || continue
  mktemp -d "$base/$prefix.XXXXXX"
  exit 0
done
exit 1
