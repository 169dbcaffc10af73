#!/usr/bin/env bash
# The desktop binary in a window: with SDL's dummy drivers, and under a
# virtual X display, where what the window shows must match the headless frame,
# and a play recorded there must replay headless, and watched in the window, to the
# same last frame.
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

# A play recorded in the window as a player makes one (the wall clock's date-time, a seed of
# its own, a save with coins in it), driven with xdotool: the play button, a drag, a key. The
# window is closed as the player would (SIGTERM is SDL's quit) and its last frame must be the
# headless replay's, with no option but the recording. A second play is killed outright: what
# it recorded up to then must be in the file and replay.
read -r play_x play_y < <("$binary" --headless --frames 330 --now 20445.5 --seed 7 --dump |
  awk '$1 == "play_button" { print $2, $3; exit }')
[ -n "${play_x:-}" ] || { echo "no play_button on the front screen at frame 330" >&2; exit 1; }
cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
binary=$1 work=$2 x=$3 y=$4 signal=$5 name=$6
mkdir -p "$work/$name.save"
printf '[sec1]\ncoins=300\n' > "$work/$name.save/quillon.ini"
"$binary" --record "$work/$name.txt" --save-dir "$work/$name.save" --screenshot "$work/$name.png" >"$work/$name.out" &
game=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillon$' | head -n 1)
sleep 12  # the splash's 300 frames, with time to spare
xdotool mousemove --window "$window" "$x" "$y" click 1
sleep 1
xdotool mousemove --window "$window" 200 300 mousedown 1 mousemove --window "$window" 280 360 sleep 0.2 mouseup 1
xdotool key Up
sleep 1
kill -"$signal" "$game"
status=0
{ wait "$game"; } 2>/dev/null || status=$?  # no "Killed" line from the shell: that one is meant
echo "$status" > "$work/$name.status"
DRIVE
replay() {  # <name>: the recording replayed headless, with nothing else
  "$binary" --headless --input "$work/$1.txt" --screenshot "$work/$1.replay.png" --dump > "$work/$1.replay"
}
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1200x24" bash "$work/drive.sh" "$binary" "$work" "$play_x" "$play_y" TERM closed
[ "$(cat "$work/closed.status")" = 0 ] || { echo "the recording window exited with $(cat "$work/closed.status")" >&2; exit 1; }
replay closed
end=$(awk '$2 == "end" { print $1 }' "$work/closed.txt")
echo "recorded in the window: $(grep -c '^[0-9]' "$work/closed.txt") lines to frame $end ($(head -n 1 "$work/closed.out"))"
echo "replayed headless: $(head -n 1 "$work/closed.replay")"
[ "$(head -n 1 "$work/closed.replay")" = "room=main frame=$end" ] || { echo "the replay did not run to the recording's end" >&2; exit 1; }
grep -q '^stat_mats ' "$work/closed.replay" || { echo "the recorded tap on play did not open the stats screen" >&2; exit 1; }
grep -q '^# save: coins=300$' "$work/closed.txt" || { echo "the recording's header lacks the save it started from" >&2; exit 1; }
python3 "$root/scripts/png_pixels.py" "$work/closed.png" "$work/closed.replay.png"
# The same recording watched in the window comes to the same last frame.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1200x24" \
  "$binary" --watch "$work/closed.txt" --frames "$end" --screenshot "$work/watched.png"
python3 "$root/scripts/png_pixels.py" "$work/watched.png" "$work/closed.replay.png"

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1200x24" bash "$work/drive.sh" "$binary" "$work" "$play_x" "$play_y" KILL killed
grep -q ' press 0 ' "$work/killed.txt" || { echo "the killed game's recording lost its tap" >&2; exit 1; }
! grep -q ' end$' "$work/killed.txt" || { echo "a killed game cannot have written its end line" >&2; exit 1; }
replay killed
echo "killed mid-play: $(grep -c '^[0-9]' "$work/killed.txt") lines kept, replayed to $(head -n 1 "$work/killed.replay")"
