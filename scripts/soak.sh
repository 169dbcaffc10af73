#!/usr/bin/env bash
# Long runs of the whole game (scripts/soak.py says what each looks for):
#   bash scripts/soak.sh monkey MINUTES [soak.py monkey options]
#       the monkey plays seed after seed under the sanitized Debug build
#   bash scripts/soak.sh kill MINUTES [soak.py kill options]
#       the game is killed mid-play again and again (at least 100 times) and its save checked
# Builds what it runs first, the sanitized Debug game alone in build/soak. QUILLON_JOBS caps
# the build's jobs (and the monkey's runs side by side: two by default); QUILLON_BUILD names
# a build folder to take the game from instead.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/soak.sh monkey|kill MINUTES [options]" >&2; exit 2; }
[ $# -ge 2 ] || usage
mode=$1 minutes=$2
shift 2
case "$mode" in monkey|kill) ;; *) usage ;; esac
[[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=${QUILLON_BUILD:-build/soak}
if [ -z "${QUILLON_BUILD:-}" ]; then
  bash scripts/deps.sh build
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLON_TESTS=OFF >/dev/null
  cmake --build "$build" --target quillon -j"$jobs"
fi
binary="$build/src/quillon"
if [ "$mode" = monkey ]; then
  side_by_side=$(( jobs < 2 ? 1 : 2 ))
  exec python3 scripts/soak.py monkey --binary "$binary" --minutes "$minutes" --jobs "$side_by_side" "$@"
fi
exec python3 scripts/soak.py kill --binary "$binary" --minutes "$minutes" "$@"
