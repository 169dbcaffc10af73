# Board servers for the board's checks and load runs, sourced by them after
# scripts/board_postgres.sh. Each server runs without rate limits (the load
# comes from one address) and logs to $work/<name>.log.
#   board_start NAME DB          starts one on a free port; sets $board_url and $board_pid
#   board_kill PID               SIGKILL, then waits for it
#   board_cleanup                stops every server started here (for a trap)
board_pids=()

board_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

board_wait_healthy() {
  python3 - "$1" <<'PY'
import sys, time, urllib.request, urllib.error
for _ in range(200):
    try:
        urllib.request.urlopen(sys.argv[1] + "/api/v1/health", timeout=2)
        sys.exit(0)
    except urllib.error.HTTPError:
        sys.exit(0)
    except OSError:
        time.sleep(0.05)
sys.exit(1)
PY
}

board_start() {
  local name=$1 db=$2 port
  port=$(board_free_port)
  "$board" serve --db "$db" --port "$port" --players-per-hour 0 --plays-per-minute 0 \
    --address-plays-per-minute 0 >>"$work/$name.log" 2>&1 &
  board_pid=$!
  board_pids+=("$board_pid")
  board_url="http://127.0.0.1:$port"
  if ! board_wait_healthy "$board_url"; then
    echo "board: the $name server did not start:" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
}

board_kill() {
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

board_cleanup() {
  local pid
  for pid in "${board_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
