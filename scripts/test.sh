#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests.
# PostgreSQL tests run when VURNMAT_TEST_PG holds a connection string
# (.ci/run starts a throwaway server and sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${VURN_BUILD_DIR:-build}
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURN_WERROR=$werror
cmake --build "$build"
# The tests' scratch files (program folders, SQLite sets) go to a folder of
# their own, in memory where the machine has room, so a busy disk holds no
# test up; it goes when the run ends, and on a stop only once every test
# has ended.
source scripts/scratch.sh
scratch=""
trap '[ -z "$scratch" ] || rm -rf "$scratch"' EXIT
make_scratch_folder scratch vurn-tests
export TMPDIR=$scratch
cd "$build"
run_stoppable env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
