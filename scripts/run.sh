#!/usr/bin/env bash
# Installs what is missing, builds the Release build (the "release" preset) and starts Sparvel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target sparvel sparvel-trash-helper
exec build/release-bench/bin/sparvel "$@"
