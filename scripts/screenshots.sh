#!/usr/bin/env bash
# Saves PNG files under a virtual display so a person can look at them:
#   look/     the shared components and the hero orb (idle, scanning, done, with callouts, tilted towards
#             a pointer near the centre and at the rim) in every theme and under Reduce Motion / Reduce
#             Transparency, each also as unsmoothed close-ups (the orb at 2x; a badge, a pill, a card's
#             corner, and the orb's glow, rings, core edge, core highlight and laptop base at 4-8x);
#   app/      the real window on a generated fixture home in two themes: idle (also tilted by a pointer at
#             the orb's rim, with close-ups of the orb at 6x), Options menu, scanning,
#             keyboard focus, done with the orb's callout, the unread-places card, a notice, the Trash
#             confirmation and the selection bar;
#   screens/  the result lists and sheets: kind, group, compare with thumbnails and with
#             three cards that fit, preview, review, skipped;
#             a row's Finder button at 8x.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]  (default: build-look/shots)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SPARVEL_LOOK_BUILD:-$root/build-look}"
out="${1:-$build/shots}"

command -v xvfb-run >/dev/null || "$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  # The test build's settings (the "debug" preset) in a folder of its own.
  cmake -S "$root" --preset debug -B "$build" >/dev/null
fi
if ! log="$(cmake --build "$build" --target sparvel_look_shots sparvel_app_shots screens_shots 2>&1)"; then
  echo "$log" >&2
  exit 1
fi

mkdir -p "$out/look" "$out/app" "$out/screens"
# The screenshots check nothing about memory; a leak that the system's D-Bus library reports at exit
# would only hide the list of files.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export LANG="${LANG:-en_US.UTF-8}"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/look/sparvel_look_shots" "$out/look"
xvfb-run -a -s "-screen 0 1400x900x24" "$build/src/app/sparvel_app_shots" "$out/app"
xvfb-run -a -s "-screen 0 1400x900x24" "$build/tests/screens/screens_shots" "$out/screens"
echo "Screenshots in $out"
