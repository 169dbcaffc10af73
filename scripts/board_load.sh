#!/usr/bin/env bash
# The board's long load run: 16 clients sending 500 plays each, then reading
# boards, once on SQLite and once on PostgreSQL with two board servers on the
# one database (whose boards must agree). Prints the throughput and the
# latencies; bench/board_load.md keeps the figures of a run and README.md the
# sizing worked out from them.
#   bash scripts/board_load.sh [CLIENTS [PLAYS]]
# QUILLON_BOARD names a quillon-board to run instead of building one, and
# QUILLON_BOARD_REPLAYS a folder of recorded plays (<game>.txt) to send.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
clients=${1:-16}
plays=${2:-500}
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}
bash scripts/deps.sh build test >/dev/null
board=${QUILLON_BOARD:-}
if [ -z "$board" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j"$jobs" --target quillon-board
  board=$root/build/release/src/quillon-board
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-board-load.XXXXXX")
source scripts/board_postgres.sh
source scripts/board_servers.sh
trap 'board_cleanup; postgres_cleanup; rm -rf "$work"' EXIT

# A play of each mini-game, recorded by the game.
replays_dir=${QUILLON_BOARD_REPLAYS:-}
if [ -z "$replays_dir" ]; then
  cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build/debug -j"$jobs" --target test_board
  replays_dir=$work/replays
  QUILLON_BOARD_REPLAYS_OUT=$replays_dir build/debug/tests/test_board --gtest_filter='RecordedPlays.*' \
    >"$work/replays.log" 2>&1 || { cat "$work/replays.log" >&2; exit 1; }
fi
replays=("$replays_dir"/*.txt)
echo "verifying one play of each mini-game, one at a time:"
for replay in "${replays[@]}"; do
  /usr/bin/time -f "  %U s of CPU" "$board" verify "$replay" 2>&1 | tr '\n' ' '
  echo
done

echo "== SQLite, one server"
board_start sqlite "$work/load.sqlite"
python3 scripts/board_load.py --label sqlite --server "$board_url" --clients "$clients" --plays "$plays" \
  --ids "$work/sqlite.ids" "${replays[@]}"
echo "rows: $(sqlite3 "$work/load.sqlite" 'SELECT COUNT(*) FROM plays;') for $(wc -l <"$work/sqlite.ids") answered 201;" \
  "file: $(du -k "$work/load.sqlite" | cut -f1) KiB (+ WAL $(du -k "$work/load.sqlite-wal" 2>/dev/null | cut -f1) KiB)"
board_kill "$board_pid"

echo "== PostgreSQL, two servers on one database"
postgres_start "$work/postgres"
board_start postgres-a "$postgres_address"
first=$board_url
board_start postgres-b "$postgres_address"
python3 scripts/board_load.py --label postgresql --server "$first" --server "$board_url" --clients "$clients" \
  --plays "$plays" --ids "$work/postgres.ids" "${replays[@]}"
psql_run() { postgres_as_owner "$postgres_bin/psql" -h "$postgres_dir" -U board -d board -tAqc "$1"; }
echo "rows: $(psql_run 'SELECT COUNT(*) FROM plays;') for $(wc -l <"$work/postgres.ids") answered 201;" \
  "database: $(psql_run "SELECT pg_size_pretty(pg_database_size('board'));")," \
  "plays table with its indexes: $(psql_run "SELECT pg_size_pretty(pg_total_relation_size('plays'));")"
