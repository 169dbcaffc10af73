#!/usr/bin/env bash
# The same run on the sanitized Debug build and the optimized Release build
# must draw the very same frame, and come to the same state every 30 frames (the
# check lines of its recording).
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
    --save-dir "$work" --screenshot "$work/$build.png" --record "$work/$build.replay" >/dev/null
  rm -f "$work/quillon.ini"
done
if ! diff <(grep '^# check ' "$work/debug.replay") <(grep '^# check ' "$work/release.replay") >&2; then
  echo "the Debug and Release builds' states part (their check lines above)" >&2
  exit 1
fi
echo "the same state at each of $(grep -c '^# check ' "$work/release.replay") checks"
python3 "$root/scripts/png_pixels.py" "$work/debug.png" "$work/release.png"
