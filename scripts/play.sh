#!/usr/bin/env bash
# Sets up, builds and starts the game in a desktop window. On a machine with
# no display (no $DISPLAY or $WAYLAND_DISPLAY) and no arguments, it builds the
# web version instead and serves it with its world board on 127.0.0.1 (port
# $QUILLON_PORT, 8080; scripts/web.sh),
# printing the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open a window on: serving the web version to play in a browser."
  exec bash scripts/web.sh
fi
bash scripts/deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target quillon
exec build/release/src/quillon "$@"
