#!/usr/bin/env bash
# What the look costs in a real window under a virtual display (software OpenGL, as in most virtual
# machines): the frame times of 200 rows of badges, pills and cards scrolling, and the CPU the home
# screen's background and orb take idle, while scanning and after the scan.
#   bash scripts/bench-look.sh
set -euo pipefail
cd "$(dirname "$0")/.."

command -v xvfb-run >/dev/null || bash scripts/install-deps.sh
build=build/release-bench  # the "release" preset's folder
mkdir -p "$build"
cmake --preset release > "$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel 8 --target sparvel-bench-look >/dev/null

for mode in scroll orb; do
  xvfb-run -a -s "-screen 0 1400x900x24" "$build/bin/sparvel-bench-look" "$mode" 2>/dev/null
done
