#!/usr/bin/env bash
# Builds the web version of the game and serves it on this machine, with its
# world board, from one process at one address (quillon-board serve --site).
#   bash scripts/web.sh           build, then serve build/web/site and print the address to open
#   bash scripts/web.sh --build   build only
# The board keeps its plays in board.sqlite in the data folder
# ($XDG_DATA_HOME/quillon/, else ~/.local/share/quillon/).
# QUILLON_PORT sets the port (8080). QUILLON_HOST sets the address to listen on
# (127.0.0.1); 0.0.0.0 lets a phone on the same network play it, though
# browsers keep a game for offline play only from 127.0.0.1, localhost or https.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QUILLON_WEB_BUILD:-$root/build/web}
port=${QUILLON_PORT:-8080}
host=${QUILLON_HOST:-127.0.0.1}

bash scripts/deps.sh build page
echo "== Web build ($build)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target quillon_site
[ "${1:-}" = "--build" ] && exit 0

echo "== Board server (build/release)"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target quillon-board
data=${XDG_DATA_HOME:-${HOME:-}/.local/share}/quillon
mkdir -p "$data"

echo
echo "Open http://$host:$port/ in a browser (Ctrl-C stops the server)."
exec build/release/src/quillon-board serve --site "$build/site" --db "$data/board.sqlite" --host "$host" --port "$port"
