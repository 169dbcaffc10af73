#!/usr/bin/env bash
# Builds the web version of the game and serves it on this machine.
#   bash scripts/web.sh           build, then serve build/web/site and print the address to open
#   bash scripts/web.sh --build   build only
# QUILLON_PORT sets the port (8080). QUILLON_HOST sets the address to listen on
# (127.0.0.1); 0.0.0.0 lets a phone on the same network play it, though
# browsers keep a game for offline play only from 127.0.0.1, localhost or https.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QUILLON_WEB_BUILD:-$root/build/web}
port=${QUILLON_PORT:-8080}
host=${QUILLON_HOST:-127.0.0.1}

bash scripts/deps.sh page
echo "== Web build ($build)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target quillon_site
[ "${1:-}" = "--build" ] && exit 0

echo
echo "Open http://$host:$port/ in a browser (Ctrl-C stops the server)."
exec python3 -m http.server --bind "$host" --directory "$build/site" "$port"
