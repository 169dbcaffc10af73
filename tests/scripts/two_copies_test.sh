#!/usr/bin/env bash
# Two real copies of the game binary on one save folder. The first buys the first man
# and then idles; while it runs, the second starts, buys the second man and ends: it
# must say `quillon: another copy of the game is using DIR; this one plays without
# saving`, end normally and leave the file exactly as the first left it. The first then
# ends with its purchase kept and no lock or temporary file left behind, and a copy
# started after it keeps the save and adds to it.
# Usage: two_copies_test.sh <quillon binary>
set -uo pipefail
binary=$1
work=$(mktemp -d)
first_pid=
cleanup() {
  [ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
dir=$work/save
mkdir "$dir"
printf '[sec1]\ncoins=1000\n' > "$dir/quillon.ini"
# The price tags of the front screen, once the hub shows (frame 300).
printf '330 press 0 122 724\n333 release 0\n' > "$work/buy-first-man.txt"
printf '330 press 0 518 724\n333 release 0\n' > "$work/buy-second-man.txt"
play() {  # play <frames> <input>
  timeout 120 "$binary" --headless --now 20445.5 --frames "$1" --input "$2" --save-dir "$dir"
}
fail() {
  echo "FAIL $1"
  exit 1
}

# Long enough to outlast the second copy many times over, however cheap an idle hub frame is.
play 100000 "$work/buy-first-man.txt" >"$work/first.out" 2>"$work/first.err" &
first_pid=$!
for _ in $(seq 600); do
  grep -q '^char2=1$' "$dir/quillon.ini" 2>/dev/null && break
  kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended before its purchase was saved"
  sleep 0.1
done
grep -q '^char2=1$' "$dir/quillon.ini" || fail "the first copy's purchase never reached the file"
# The achievement it earns follows; then the idle hub writes nothing (no clock runs).
snapshot() { stat -c '%i %s %Y' "$dir/quillon.ini"; md5sum <"$dir/quillon.ini"; }
before=$(snapshot)
for _ in $(seq 100); do
  sleep 1.5
  now=$(snapshot)
  [ "$now" = "$before" ] && break
  before=$now
done

second_err=$(play 400 "$work/buy-second-man.txt" 2>&1 >/dev/null)
status=$?
kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended before the second did: nothing was shown"
expected="quillon: another copy of the game is using $dir; this one plays without saving"
[ "$status" -eq 0 ] || fail "the second copy ended with status $status: $second_err"
[ "$second_err" = "$expected" ] || printf 'FAIL the second copy said\n  %s\nexpected\n  %s\n' "$second_err" "$expected"
[ "$second_err" = "$expected" ] || exit 1
after=$(snapshot)
[ "$before" = "$after" ] || fail "the second copy wrote the save: $(cat "$dir/quillon.ini")"
echo "ok   the second copy said so, played and never wrote"

wait "$first_pid"
status=$?
first_pid=
[ "$status" -eq 0 ] && [ ! -s "$work/first.err" ] || fail "the first copy ended with status $status: $(cat "$work/first.err")"
grep -q '^char2=1$' "$dir/quillon.ini" && grep -q '^coins=700$' "$dir/quillon.ini" ||
  fail "the first copy's purchase was lost: $(cat "$dir/quillon.ini")"
! grep -q '^char3=' "$dir/quillon.ini" || fail "the second copy's purchase reached the file"
leftovers=$(ls -A "$dir" | grep -vx quillon.ini)
[ -z "$leftovers" ] || fail "the first copy left $leftovers in the save folder"
echo "ok   the first copy's purchase kept, nothing left beside the save"

third_err=$(play 400 "$work/buy-second-man.txt" 2>&1 >/dev/null)
[ -z "$third_err" ] || fail "a copy started after the first quit said: $third_err"
grep -q '^char2=1$' "$dir/quillon.ini" && grep -q '^char3=1$' "$dir/quillon.ini" && grep -q '^coins=350$' "$dir/quillon.ini" ||
  fail "the next copy did not keep the save: $(cat "$dir/quillon.ini")"
echo "ok   the next copy keeps the save and adds to it"
