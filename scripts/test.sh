#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests through CTest with the presets of
# CMakePresets.json: "debug" (AddressSanitizer, UBSan) runs every test, "tsan" runs the tests of the
# code that runs on several threads under ThreadSanitizer. A compiler warning fails either build, and
# a qmllint warning fails the run.
# Arguments go to both ctest runs (for example -R Scanner).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

cmake --preset debug
cmake --build --preset debug --parallel "$jobs"
# qmllint over every QML module, at the levels of src/.qmllint.ini: a warning fails the run.
if ! cmake --build --preset debug --target all_qmllint > build/debug/qmllint.log 2>&1; then
  grep -v '^Info' build/debug/qmllint.log >&2
  exit 1
fi
ctest --preset debug --parallel "$jobs" "$@"

# ThreadSanitizer keeps its shadow memory at fixed addresses, which a kernel that randomises more
# address bits can take ("unexpected memory mapping"); its programs run unrandomised where that is
# allowed. The build runs them too, to list their tests.
unrandomised=()
if setarch "$(uname -m)" -R true 2>/dev/null; then unrandomised=(setarch "$(uname -m)" -R); fi
cmake --preset tsan
"${unrandomised[@]}" cmake --build --preset tsan --parallel "$jobs"
"${unrandomised[@]}" ctest --preset tsan --parallel "$jobs" "$@"
