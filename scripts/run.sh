#!/usr/bin/env bash
# Installs what is missing, builds, installs the programs into a program
# folder ($HOME/Vurnmat, or the folder given as the first argument) and
# starts Vurnmat there. A fresh folder starts with the first-run window.
set -euo pipefail
folder=$(realpath -m "${1:-$HOME/Vurnmat}")
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${VURN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
cmake --install "$build" --prefix "$folder"
exec "$folder/Vurnmat"
