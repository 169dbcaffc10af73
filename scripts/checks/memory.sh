#!/usr/bin/env bash
# The memory a player's way through the game takes. bench_route plays the
# splash, the hub, every mini-game room that exists with its results and the
# hub again after each, and writes it down as an input script; the desktop
# binary replays it headless and its peak resident size is printed (goal:
# 100 MB or less). The web check replays the same route as wasm.
# Usage: scripts/checks/memory.sh <repository root>
set -euo pipefail
root=$1
release="$root/build/release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

route=$("$release/bench/bench_route" "$work")
frames=${route#frames=}
frames=${frames%% *}
echo "route: ${route#* rooms=}"
mkdir "$work/save"
cp "$work/quillon.ini" "$work/save/"
python3 - "$release/src/quillon" --headless --frames "$frames" --now 20445.5 --seed 7 --input "$work/route.input" \
  --save-dir "$work/save" <<'PY'
import resource, subprocess, sys
run = subprocess.run(sys.argv[1:], capture_output=True, text=True)
if run.returncode != 0 or not run.stdout.startswith("room=main "):
    sys.exit(f"the route's replay ended as {run.stdout.strip()!r} {run.stderr.strip()}")
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"peak resident memory over the route, native: {peak:.0f} MB (goal 100 MB: {'met' if peak <= 100 else 'missed'})")
PY
