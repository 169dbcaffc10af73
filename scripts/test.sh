#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitized Debug build's test
# programs, the Release determinism check, the golden screenshot replays, a
# short fuzz run of the save-file parser, the desktop window under a virtual
# display, and the web build in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# QUILLON_JOBS caps the parallel jobs of every step (default: one per core).
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QUILLON_JOBS=$jobs

bash scripts/deps.sh build test

echo "== Debug build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/debug -j"$jobs"
(cd build/debug && ctest --output-on-failure -j"$jobs")

echo "== Release build"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUILLON_BENCH=ON -DQUILLON_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs"


for check in scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $(basename "$check" .sh)"
  bash "$check" "$root"
done
echo "All tests passed."
