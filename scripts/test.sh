#!/usr/bin/env bash
# Installs what is missing, builds the Debug build (AddressSanitizer, UBSan;
# a compiler warning fails it) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSPARVEL_WARNINGS_AS_ERRORS=ON
cmake --build build/debug --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/debug --output-on-failure --parallel "$(nproc)" "$@"
