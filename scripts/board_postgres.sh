# A throwaway PostgreSQL for the board's tests and load runs, sourced by them:
#   postgres_start DIR      makes a cluster in DIR, listening only on a Unix socket there,
#                           and sets $postgres_address to its "board" database
#   postgres_stop / postgres_resume    stop it and start it again (the database going away)
#   postgres_cleanup        stops it if it runs (for a trap)
# initdb and pg_ctl refuse to run as root, so as root they run as nobody.
postgres_bin=${QUILLON_POSTGRES_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
postgres_dir=

postgres_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

postgres_start() {
  postgres_dir=$1
  mkdir -p "$postgres_dir"
  if [ "$(id -u)" -eq 0 ]; then
    # nobody must reach its folder through the one it was made in.
    chmod a+x "$(dirname "$postgres_dir")"
    chown nobody "$postgres_dir"
  fi
  postgres_as_owner "$postgres_bin/initdb" -D "$postgres_dir/data" -U board --auth=trust -E UTF8 >"$postgres_dir/initdb.log" 2>&1 ||
    { cat "$postgres_dir/initdb.log" >&2; return 1; }
  postgres_resume
  postgres_as_owner "$postgres_bin/../bin/psql" -h "$postgres_dir" -U board -d postgres -qc 'CREATE DATABASE board' >/dev/null
  postgres_address="postgresql:///board?host=$postgres_dir&user=board"
}

postgres_resume() {
  postgres_as_owner "$postgres_bin/pg_ctl" -D "$postgres_dir/data" -l "$postgres_dir/server.log" -w \
    -o "-c listen_addresses='' -k $postgres_dir -c max_connections=200" start >/dev/null ||
    { cat "$postgres_dir/server.log" >&2; return 1; }
}

postgres_stop() {
  postgres_as_owner "$postgres_bin/pg_ctl" -D "$postgres_dir/data" -m fast -w stop >/dev/null
}

postgres_cleanup() {
  [ -n "$postgres_dir" ] && [ -f "$postgres_dir/data/postmaster.pid" ] && postgres_stop || true
}
