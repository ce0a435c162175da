# Sourced by the build and test scripts (bash).
#
# scratch_folder <name>: the path of a throwaway folder of this shell's own,
# in memory where there is room, else in the temporary folder. It does not
# exist yet: the caller sets its clean-up for the path first, then makes it
# (mkdir), so no stop leaves it behind. The shell's process ID makes the name
# its own; a folder of that name left by an earlier shell of the same ID
# that did not end cleanly is garbage the clean-up may take.
scratch_folder() {
  local base
  base=$(bash "$(dirname "${BASH_SOURCE[0]}")/memory_folder.sh") || base=${TMPDIR:-/tmp}
  echo "$base/$1.$$"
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
