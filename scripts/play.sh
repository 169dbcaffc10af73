#!/usr/bin/env bash
# Sets up, builds and starts the game in a desktop window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target quillon
exec build/release/quillon "$@"
