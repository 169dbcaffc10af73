#!/usr/bin/env bash
# The game binary on hostile save folders, as a player's machine may have them.
# Each case plays until a value is saved (the front screen's play button opens
# the stats screen, which stores its character) and must: end normally (status
# 0, within the time limit, so nothing blocks), say once on standard error
# `quillon: progress is not being saved: <why>`, and leave what stood at the
# save path as it was. Then the cure: a folder that is missing is made, and a
# stale temporary file is removed.
# Usage: hostile_saves_test.sh <quillon binary>
set -uo pipefail
binary=$1
work=$(mktemp -d)
cleanup() {
  chattr -i "$work"/*/quillon.ini "$work"/* 2>/dev/null
  umount "$work/full" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
printf '330 press 0 320 752\n333 release 0\n' > "$work/tap.txt"

play() {  # play <save folder>: prints standard error, returns the status
  timeout 60 "$binary" --headless --frames 400 --now 20445.5 --input "$work/tap.txt" --save-dir "$1" 2>&1 >/dev/null
}

what_is_at() {
  if [ -L "$1" ]; then echo "link"
  elif [ -d "$1" ]; then echo "folder"
  elif [ -p "$1" ]; then echo "pipe"
  elif [ -f "$1" ]; then echo "file $(md5sum <"$1")"
  else echo "nothing"; fi
}

# check <name> <save folder> <why>: one run, one line, the path untouched
check() {
  local name=$1 dir=$2 why=$3 before after err status
  before=$(what_is_at "$dir/quillon.ini")
  err=$(play "$dir")
  status=$?
  after=$(what_is_at "$dir/quillon.ini")
  local expected="quillon: progress is not being saved: $why"
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: status $status"; failed=1
  elif [ "$err" != "$expected" ]; then
    printf 'FAIL %s: standard error\n  %s\nexpected\n  %s\n' "$name" "$err" "$expected"; failed=1
  elif [ "$before" != "$after" ]; then
    echo "FAIL $name: the save path held $before and now $after"; failed=1
  else
    echo "ok   $name: $why"
  fi
}

old='[sec1]
coins=5
'

mkdir "$work/a"; mkdir "$work/a/quillon.ini"
check "a folder named quillon.ini" "$work/a" "$work/a/quillon.ini is a folder; it is left as it is"

mkdir "$work/b"; printf '%s' "$old" > "$work/b/quillon.ini"; mkdir "$work/b/quillon.ini.tmp"
check "a folder named quillon.ini.tmp" "$work/b" "cannot create $work/b/quillon.ini.tmp: Is a directory"

mkdir "$work/c"; mkfifo "$work/c/quillon.ini"
check "a pipe named quillon.ini" "$work/c" "$work/c/quillon.ini is not a regular file; it is left as it is"

mkdir "$work/d"; printf '%s' "$old" > "$work/d/quillon.ini"; chmod 444 "$work/d/quillon.ini"
check "a read-only save file" "$work/d" "$work/d/quillon.ini is read-only"

printf 'x' > "$work/e"
check "a save folder that is a regular file" "$work/e" "$work/e is not a folder"

mkdir "$work/f"; printf '%s' "$old" > "$work/f/quillon.ini"
if chattr +i "$work/f/quillon.ini" 2>/dev/null; then
  check "an immutable save file" "$work/f" "cannot replace $work/f/quillon.ini: Operation not permitted"
  chattr -i "$work/f/quillon.ini"
else
  echo "skip an immutable save file: this file system has no immutable files"
fi

mkdir "$work/g"; printf '%s' "$old" > "$work/g/quillon.ini"
if chattr +i "$work/g" 2>/dev/null; then
  check "an immutable save folder" "$work/g" "cannot create $work/g/quillon.ini.tmp: Operation not permitted"
  chattr -i "$work/g"
else
  echo "skip an immutable save folder: this file system has no immutable folders"
fi

mkdir "$work/h"; printf '%s' "$old" > "$work/h/quillon.ini"; chmod 555 "$work/h"
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  # Root may write anywhere; a player may not.
  err=$(timeout 60 setpriv --inh-caps=-dac_override,-dac_read_search,-fowner --bounding-set=-dac_override,-dac_read_search,-fowner \
    "$binary" --headless --frames 400 --now 20445.5 --input "$work/tap.txt" --save-dir "$work/h" 2>&1 >/dev/null)
  expected="quillon: progress is not being saved: cannot create $work/h/quillon.ini.tmp: Permission denied"
  if [ "$err" = "$expected" ] && [ "$(cat "$work/h/quillon.ini")" = "$(printf '%s' "$old")" ]; then
    echo "ok   an unwritable save folder: ${expected#quillon: progress is not being saved: }"
  else
    printf 'FAIL an unwritable save folder: standard error\n  %s\n' "$err"; failed=1
  fi
elif [ "$(id -u)" -ne 0 ]; then
  check "an unwritable save folder" "$work/h" "cannot create $work/h/quillon.ini.tmp: Permission denied"
fi
chmod 755 "$work/h"

# A full disk: a small file system of our own, filled up.
mkdir "$work/full"
if unshare -m true 2>/dev/null; then
  err=$(unshare -m sh -c '
    mount -t tmpfs -o size=64k tmpfs "$1" || exit 99
    dd if=/dev/zero of="$1/filler" bs=4k count=64 2>/dev/null
    timeout 60 "$2" --headless --frames 400 --now 20445.5 --input "$3" --save-dir "$1" 2>&1 >/dev/null
    echo "status=$?"' sh "$work/full" "$binary" "$work/tap.txt")
  expected="quillon: progress is not being saved: cannot write $work/full/quillon.ini.tmp: No space left on device
status=0"
  if [ "$err" = "$expected" ]; then echo "ok   a full disk: cannot write $work/full/quillon.ini.tmp: No space left on device"
  elif [[ "$err" == *status=99* ]]; then echo "skip a full disk: no small file system can be mounted here"
  else printf 'FAIL a full disk: standard error\n  %s\n' "$err"; failed=1; fi
else
  echo "skip a full disk: no mount namespace here"
fi

# The cures: nothing said, and the progress on the disk.
err=$(play "$work/new/deeper")
if [ -z "$err" ] && grep -q '^char=0$' "$work/new/deeper/quillon.ini" 2>/dev/null; then
  echo "ok   a save folder that does not exist is made with its parents"
else
  echo "FAIL a missing save folder: '$err', $(what_is_at "$work/new/deeper/quillon.ini")"; failed=1
fi
mkdir "$work/stale"; printf '%s' "$old" > "$work/stale/quillon.ini"; printf '[sec1]\nco' > "$work/stale/quillon.ini.tmp"
err=$(play "$work/stale")
if [ -z "$err" ] && [ ! -e "$work/stale/quillon.ini.tmp" ] && grep -q '^coins=5$' "$work/stale/quillon.ini"; then
  echo "ok   a stale quillon.ini.tmp is removed and the old progress kept"
else
  echo "FAIL a stale temporary file: '$err', $(what_is_at "$work/stale/quillon.ini.tmp")"; failed=1
fi
exit $failed
