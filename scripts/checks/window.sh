#!/usr/bin/env bash
# The desktop binary in a window: with SDL's dummy drivers, and under a
# virtual X display, where what the window shows must match the headless frame.
set -euo pipefail
root=$1
binary="$root/build/release/src/quillon"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$binary" --frames 300 --save-dir "$work/dummy"
echo "dummy drivers: 300 frames, clean exit"

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1200x24" \
  "$binary" --frames 330 --seed 1 --save-dir "$work/window" --screenshot "$work/window.png"
"$binary" --headless --frames 330 --save-dir "$work/headless" --screenshot "$work/headless.png" >/dev/null
python3 "$root/scripts/png_pixels.py" "$work/window.png" "$work/headless.png"
