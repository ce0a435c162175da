#!/usr/bin/env bash
# Installs what is missing, builds the three programs, installs them into a
# program folder ($HOME/Vurnmat, or the folder given as the first argument)
# and starts Vurnmat there. A fresh folder starts with the first-run window.
set -euo pipefail
folder=$(realpath -m "${1:-$HOME/Vurnmat}")
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${VURN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the programs the folder receives: the tests and benchmarks are built
# by scripts/test.sh.
cmake --build "$build" --target Vurnmat Vurnset Vurnforge
cmake --install "$build" --prefix "$folder"
exec "$folder/Vurnmat"
