#!/usr/bin/env bash
# Installs what is missing, builds the Release benchmark, generates a synthetic
# home folder and times Sparvel's scans against find, jdupes and rmlint on it.
# First it times the review model publishing a synthetic result of N
# candidates (no disk needed); --model-only stops there. Then the deep scan's
# cost per file among 1,000 and 8,000 files of one size and one beginning.
#
#   bash scripts/bench.sh [--files N] [--seed S] [--repeat R] [--keep] [--sparse] [--model-only] [HOME]
#
# --sparse gives the files that no search reads one block and a hole for the
# rest: a million-file tree then needs about 10 GB of disk instead of 36.
# Without HOME the tree goes to a temporary folder that is removed afterwards
# (unless --keep). With HOME, a tree generated there before with the same
# --files and --seed is reused; a missing HOME is generated and kept.
set -euo pipefail
cd "$(dirname "$0")/.."

files=100000
seed=1
repeat=5
keep=0
model_only=0
sparse=0
home=""
while [ $# -gt 0 ]; do
  case "$1" in
    --files) files="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --sparse) sparse=1; shift ;;
    --model-only) model_only=1; shift ;;
    -*) echo "usage: bash scripts/bench.sh [--files N] [--seed S] [--repeat R] [--keep] [--sparse] [--model-only] [HOME]" >&2; exit 2 ;;
    *) home="$1"; shift ;;
  esac
done

bash scripts/install-deps.sh
build=build/release-bench  # the "release" preset's folder
mkdir -p "$build"
cmake --preset release > "$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "$(nproc)" --target sparvel-bench-tree sparvel-bench sparvel-bench-model \
  sparvel-bench-equal-sizes

"$build/bin/sparvel-bench-model" --candidates "$files" --seed "$seed" --repeat "$repeat"
[ "$model_only" -eq 1 ] && exit 0

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/sparvel-bench-equal-sizes" --repeat 3

scratch=""
cleanup() { [ -n "$scratch" ] && [ "$keep" -eq 0 ] && rm -rf "$scratch"; return 0; }
trap cleanup EXIT
if [ -z "$home" ]; then
  scratch="$(mktemp -d /tmp/sparvel-bench-tree-XXXXXX)"
  home="$scratch/home"
  [ "$keep" -eq 1 ] && echo "the tree stays in $home"
fi

manifest="files=$files seed=$seed"
sparse_flag=()
if [ "$sparse" -eq 1 ]; then manifest="$manifest sparse"; sparse_flag=(--sparse); fi
if [ -f "$home/.sparvel-bench-tree" ] && [ "$(cat "$home/.sparvel-bench-tree")" = "$manifest" ]; then
  echo "reusing the tree in $home ($manifest)"
else
  if [ -e "$home" ] && [ -n "$(ls -A "$home")" ]; then
    echo "$home exists and is not a tree with $manifest; give an empty or new folder" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$home")"
  # About 80 KB a file up to 200k files (large files are capped there), 25 KB a file beyond;
  # sparse, about 40 KB a file up to 200k files and 4 KB a file beyond.
  if [ "$sparse" -eq 1 ]; then
    need_kb=$(( (files < 200000 ? files : 200000) * 40 + (files > 200000 ? files - 200000 : 0) * 4 ))
  else
    need_kb=$(( (files < 200000 ? files : 200000) * 80 + (files > 200000 ? files - 200000 : 0) * 25 ))
  fi
  free_kb=$(df -Pk "$(dirname "$home")" | awk 'NR==2 {print $4}')
  if [ "$free_kb" -lt "$need_kb" ]; then
    echo "not enough disk: a $files-file tree needs about $((need_kb / 1048576)) GB, $((free_kb / 1048576)) GB free" >&2
    exit 1
  fi
  "$build/bin/sparvel-bench-tree" --files "$files" --seed "$seed" "${sparse_flag[@]}" "$home"
fi

"$build/bin/sparvel-bench" --repeat "$repeat" "$home"
