#!/usr/bin/env bash
# The same run on the sanitized Debug build and the optimized Release build
# must draw the very same frame.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/input.txt" <<'INPUT'
# leave the splash, then touch the front screen
330 press 0 320 620
332 release 0
INPUT
for build in debug release; do
  "$root/build/$build/src/quillon" --headless --frames 420 --now 20445.5 --seed 7 --input "$work/input.txt" \
    --save-dir "$work" --screenshot "$work/$build.png" >/dev/null
  rm -f "$work/quillon.ini"
done
python3 "$root/scripts/png_pixels.py" "$work/debug.png" "$work/release.png"
