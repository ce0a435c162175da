# Sourced by the build and test scripts (bash): throwaway folders, and the
# commands that use them.
#
# make_scratch_folder <variable> <name>: sets the variable to the path of a
# throwaway folder of this shell's own, in memory (a tmpfs with room to
# spare) where there is one, else in the temporary folder, then makes the
# folder. The caller sets its clean-up for the variable's folder first, so
# no stop leaves the folder behind: the path is known before the folder
# exists. The shell's process ID makes the name its own; a folder of that
# name left by an earlier shell of the same ID that did not end cleanly is
# garbage and goes.
make_scratch_folder() {
  local base="" candidate free_kb need_kb=$((4 * 1024 * 1024))
  for candidate in /dev/shm /run/shm; do
    [ -d "$candidate" ] && [ -w "$candidate" ] || continue
    [ "$(stat -f -c %T "$candidate" 2>/dev/null)" = "tmpfs" ] || continue
    free_kb=$(df -Pk "$candidate" | awk 'NR == 2 { print $4 }')
    [ "${free_kb:-0}" -ge "$need_kb" ] || continue
    base=$candidate
    break
  done
  printf -v "$1" '%s/%s.%s' "${base:-${TMPDIR:-/tmp}}" "$2" "$$"
  rm -rf "${!1}"
  mkdir -m 700 "${!1}"
}

# run_stoppable <command...>: runs the command in a process group of its own
# and waits for it. A stop (INT, TERM, HUP) sent to this shell goes to the
# whole group as TERM, and the function returns only once no process of the
# group is left, so a folder the caller removes afterwards is no longer in
# use. Returns the command's status, or 128 + the stop's number.
run_stoppable() {
  local status=0 stopped=0 group
  setsid "$@" &
  group=$!
  trap 'stopped=129; kill -TERM -- "-$group" 2>/dev/null || true' HUP
  trap 'stopped=130; kill -TERM -- "-$group" 2>/dev/null || true' INT
  trap 'stopped=143; kill -TERM -- "-$group" 2>/dev/null || true' TERM
  wait "$group" || status=$?
  # A stop ends the wait at once: wait again for the command itself, then
  # for what it started, which its end may leave running for a moment.
  while kill -0 "$group" 2>/dev/null; do wait "$group" 2>/dev/null || true; done
  while kill -0 -- "-$group" 2>/dev/null; do sleep 0.2; done
  trap - HUP INT TERM
  if [ "$stopped" -ne 0 ]; then return "$stopped"; fi
  return "$status"
}
