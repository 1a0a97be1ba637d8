#!/bin/sh
# Installs what is missing, builds, and opens the editor on the demo game folder.
set -e
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
cd build/demo && exec ../app/kesr "$@"
