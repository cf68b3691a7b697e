#!/usr/bin/env bash
# Installs what is missing, builds the Release build and starts Sparvel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPARVEL_BUILD_TESTS=OFF -DSPARVEL_BUILD_BENCH=OFF
cmake --build build/release --parallel "$(nproc)" 
exec build/release/bin/sparvel "$@"
