#!/usr/bin/env bash
# The window and the world board: a board_url of plain http to another machine refused;
# a real board server on a throwaway SQLite file, the
# game in a window under a virtual X display with board_url pointing at it, a yes on
# the board's card and a new record on the stepper played with xdotool, which the
# window's worker thread sends and the server verifies and ranks.
# The board client's module (OpenSSL under it) is loaded only when a board is set.
# Usage: scripts/checks/window_board.sh <repository root>
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
quillon=$root/build/release/src/quillon
board=$root/build/release/src/quillon-board
for program in "$quillon" "$board"; do
  [ -x "$program" ] || { echo "window board: $program is not built" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-window-board.XXXXXX")
trap 'rm -rf "$work"' EXIT
# refused NAME BINARY BOARD_URL LINE WHAT: 30 frames with that board_url must say LINE
# (a pattern for grep) on standard error, and nothing sent.
refused() {
  local name=$1 binary=$2 url=$3 line=$4 what=$5
  printf 'board_url = %s\n' "$url" > "$work/$name.txt"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$binary" --frames 30 --save-dir "$work/$name.save" \
    --settings "$work/$name.txt" 2> "$work/$name.err"
  grep -q "$line" "$work/$name.err" || {
    echo "window board: $what:" >&2
    cat "$work/$name.err" >&2
    exit 1
  }
  echo "window board: $(cut -c1-110 "$work/$name.err")"
}
# A board_url of plain http to another machine is refused in one line, before any frame.
refused elsewhere "$quillon" http://192.0.2.1:8080/ \
  '^quillon: board_url http://192.0.2.1:8080/ is plain http to another machine' "no refusal of a plain http board_url"
# The client is a module beside the binary: a binary without it says so and plays on.
mkdir "$work/alone"
cp "$quillon" "$work/alone/"
refused alone "$work/alone/quillon" http://127.0.0.1:9/ \
  "^quillon: cannot load $work/alone/libquillon_http_board.so: no world board$" \
  "a binary without its board module did not say so"
# The driver bounds each of its waits; this bounds the whole, display and all.
SDL_AUDIODRIVER=dummy timeout --kill-after=10 240 xvfb-run -a -s "-screen 0 1280x1200x24" \
  python3 "$root/scripts/window_board.py" "$quillon" "$board" "$work"
