#!/usr/bin/env bash
# The world board against real databases: a throwaway PostgreSQL (Debian's, run
# as an unprivileged user in a temporary folder, on a Unix socket only) and
# SQLite files. It runs the board's API tests on PostgreSQL, a short load run on
# each engine (two servers on the one PostgreSQL), kills a server with SIGKILL
# under load and finds every play it answered 201, and stops PostgreSQL under a
# running server, which answers 503 and then recovers by itself.
# Usage: scripts/checks/board.sh <repository root>
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
board=${QUILLON_BOARD:-$root/build/release/src/quillon-board}
tests=${QUILLON_BOARD_TESTS:-$root/build/debug/tests/test_board}
for program in "$board" "$tests"; do
  [ -x "$program" ] || { echo "board: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-board.XXXXXX")
source "$root/scripts/board_postgres.sh"
source "$root/scripts/board_servers.sh"
cleanup() {
  board_cleanup
  postgres_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
postgres_start "$work/postgres"

echo "board: a play of each mini-game, recorded by the game, verified through the server"
QUILLON_BOARD_REPLAYS_OUT=$work/replays "$tests" --gtest_color=no --gtest_brief=1 --gtest_filter='RecordedPlays.*' \
  >"$work/recorded.log" 2>&1 || { cat "$work/recorded.log" >&2; exit 1; }
grep -E '^\[  PASSED  \]' "$work/recorded.log"
replays=("$work"/replays/*.txt)

echo "board: the API's tests on PostgreSQL"
QUILLON_TEST_POSTGRES=$postgres_address "$tests" --gtest_color=no --gtest_brief=1 --gtest_filter='Engines/BoardApi.*/1' \
  >"$work/api.log" 2>&1 || { cat "$work/api.log" >&2; exit 1; }
grep -E '^\[  PASSED  \]' "$work/api.log"

load() {
  python3 "$root/scripts/board_load.py" "$@" "${replays[@]}"
}

# Rows in the database: each play answered 201 once, and every best a play of its player.
rows_sql="SELECT COUNT(*) FROM plays;"
broken_sql="SELECT COUNT(*) FROM bests b LEFT JOIN plays p ON p.id = b.play_id
  WHERE p.id IS NULL OR p.player_id <> b.player_id OR p.game <> b.game OR p.pro_gear <> b.pro_gear;"
sqlite_rows() { sqlite3 "$1" "$2"; }
postgres_rows() { postgres_as_owner "$postgres_bin/psql" -h "$postgres_dir" -U board -d board -tAqc "$1"; }

expect_rows() {  # what the database holds, as a count of plays answered 201
  local label=$1 held=$2 answered=$3 broken=$4
  if [ "$held" -ne "$answered" ] || [ "$broken" -ne 0 ]; then
    echo "board: $label: the database holds $held plays for $answered answered 201, $broken broken bests" >&2
    exit 1
  fi
  echo "board: $label: $held rows for $answered plays answered 201, none lost or doubled"
}

echo "board: a short load run on SQLite"
board_start sqlite "$work/load.sqlite"
sqlite_server=$board_pid
load --label sqlite --server "$board_url" --clients 4 --plays 25 --ids "$work/sqlite.ids"
expect_rows sqlite "$(sqlite_rows "$work/load.sqlite" "$rows_sql")" "$(wc -l <"$work/sqlite.ids")" \
  "$(sqlite_rows "$work/load.sqlite" "$broken_sql")"
board_kill "$sqlite_server"

echo "board: a short load run on PostgreSQL, two servers on one database"
board_start postgres-a "$postgres_address"
first=$board_url
board_start postgres-b "$postgres_address"
base_rows=$(postgres_rows "$rows_sql")  # what the API tests left
load --label postgresql --server "$first" --server "$board_url" --clients 4 --plays 25 --ids "$work/postgres.ids"
expect_rows postgresql $(($(postgres_rows "$rows_sql") - base_rows)) "$(wc -l <"$work/postgres.ids")" \
  "$(postgres_rows "$broken_sql")"

ask() { python3 "$root/scripts/board_ask.py" "$@"; }
expect_answer() {  # label, status wanted, then the request
  local label=$1 wanted=$2 got
  shift 2
  got=$(ask "$@")
  if [ "${got%% *}" != "$wanted" ]; then
    echo "board: $label: wanted $wanted, got $got" >&2
    exit 1
  fi
  echo "board: $label: $got"
}
# A recorded play of its own: its date-time moved by $1 milliseconds.
fresh_play() {
  python3 - "$1" "${replays[0]}" "$work/fresh.txt" <<'PY'
import re, sys
text = open(sys.argv[2]).read()
found = re.search(r"^# now: *([0-9.eE+-]+)", text, re.M)
moved = float(found.group(1)) + (10**9 + int(sys.argv[1])) / 86_400_000
open(sys.argv[3], "w").write(text[: found.start(1)] + repr(moved) + text[found.end(1):])
PY
  echo "$work/fresh.txt"
}

echo "board: PostgreSQL stopped under a running server, and back"
QUILLON_BOARD_SECRET=$(ask --field secret POST "$first/api/v1/players")
export QUILLON_BOARD_SECRET
expect_answer "a play before" 201 POST "$first/api/v1/plays" "$(fresh_play 1)"
postgres_stop
expect_answer "health while it is down" 503 GET "$first/api/v1/health"
expect_answer "a play while it is down" 503 POST "$first/api/v1/plays" "$(fresh_play 2)"
expect_answer "a board while it is down" 503 GET "$first/api/v1/boards/0"
postgres_resume
for _ in $(seq 100); do
  [ "$(ask GET "$first/api/v1/health" | cut -d' ' -f1)" = 200 ] && break
  sleep 0.1
done
expect_answer "health once it is back" 200 GET "$first/api/v1/health"
expect_answer "a play once it is back" 201 POST "$first/api/v1/plays" "$(fresh_play 2)"
unset QUILLON_BOARD_SECRET

# SIGKILL under load, then a new server on the same database: every play answered 201
# is there and nothing is half-written (a play committed as the kill came may lack its answer).
kill_under_load() {
  local label=$1 db=$2 clients=8
  : >"$work/$label.ids"
  board_start "$label" "$db"
  local server=$board_pid url=$board_url
  load --label "$label" --server "$url" --clients $clients --plays 200 --reads 0 --ids "$work/$label.ids" \
    --expect-failures >"$work/$label.load" 2>&1 &
  local loader=$!
  for _ in $(seq 300); do
    [ "$(wc -l <"$work/$label.ids")" -ge 60 ] && break
    sleep 0.02
  done
  board_kill "$server"
  wait "$loader" || true
  board_start "$label-again" "$db"
  local answered missing
  answered=$(wc -l <"$work/$label.ids")
  missing=$(python3 - "$board_url" "$work/$label.ids" <<'PY'
import sys, urllib.request, urllib.error
missing = 0
for line in open(sys.argv[2]):
    try:
        urllib.request.urlopen(f"{sys.argv[1]}/api/v1/plays/{line.strip()}", timeout=10)
    except urllib.error.HTTPError:
        missing += 1
print(missing)
PY
)
  local held broken
  if [ "$label" = kill-sqlite ]; then
    [ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" = ok ] || { echo "board: $label: the file is damaged" >&2; exit 1; }
    held=$(sqlite_rows "$db" "$rows_sql")
    broken=$(sqlite_rows "$db" "$broken_sql")
  else
    held=$(postgres_rows "$rows_sql")
    broken=$(postgres_rows "$broken_sql")
    held=$((held - base_rows))
  fi
  if [ "$missing" -ne 0 ] || [ "$broken" -ne 0 ] || [ "$held" -lt "$answered" ] || [ "$held" -gt $((answered + clients)) ]; then
    echo "board: $label: $answered answered 201, $missing of them missing, $held rows, $broken broken bests" >&2
    cat "$work/$label.load" >&2
    exit 1
  fi
  echo "board: $label: killed after $answered plays answered 201; after the restart all $answered are there ($held rows)"
  board_kill "$board_pid"
}
echo "board: a server killed under load"
kill_under_load kill-sqlite "$work/kill.sqlite"
base_rows=$(postgres_rows "$rows_sql")
kill_under_load kill-postgresql "$postgres_address"
