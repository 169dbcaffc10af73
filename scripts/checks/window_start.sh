#!/usr/bin/env bash
# The window's opening under a virtual X display: the first thing it shows is the
# game's first frame, the headless run's pixel for pixel, and never a blank window.
# The times are printed, not checked (bench/window_start.py is the benchmark).
set -euo pipefail
root=$1
binary="$root/build/release/src/quillon"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1200x24" \
  "$binary" --frames 1 --seed 1 --save-dir "$work/window" --screenshot "$work/window.png"
"$binary" --headless --frames 1 --save-dir "$work/headless" --screenshot "$work/headless.png" >/dev/null
python3 "$root/scripts/png_pixels.py" "$work/window.png" "$work/headless.png"
echo "the window's first frame is the headless first frame"
python3 "$root/bench/window_start.py" --binary "$binary" --runs 3 --check
