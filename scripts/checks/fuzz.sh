#!/usr/bin/env bash
# A short libFuzzer run of the save-file parser, seeded with the bad files we know.
set -euo pipefail
root=$1
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLON_FUZZ=ON \
  -DQUILLON_TESTS=OFF -DQUILLON_SDL=OFF >/dev/null
cmake --build "$build" --target fuzz_save_parser -j"${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# New inputs go to the scratch folder first, so the committed seeds stay as they are.
"$build/fuzz/fuzz_save_parser" -max_total_time=20 -print_final_stats=0 "$corpus" "$root/fuzz/corpus/save_parser" 2>&1 | tail -n 3
