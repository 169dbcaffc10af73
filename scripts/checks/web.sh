#!/usr/bin/env bash
# The web build: builds the page, plays it in headless Chromium as a phone
# would, replays one recorded play and the memory check's route natively and
# as wasm under node and compares the frames (printing the wasm memory the
# route took), times each room's pictures as wasm and the compose scene both
# ways, and sizes the page.
# Needs no display. Usage: scripts/checks/web.sh <repository root>
#   QUILLON_NATIVE_BUILD   the native Release build to compare with (build/release)
#   QUILLON_WEB_BUILD      where the web build goes (build/web)
#   QUILLON_WEB_SCREENSHOTS  a folder for the phone screenshots (none by default;
#                          docs/screenshots to refresh the ones in the repository)
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
cd "$root"
native=${QUILLON_NATIVE_BUILD:-$root/build/release}
web=${QUILLON_WEB_BUILD:-$root/build/web}
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Build output goes to a log, shown only when the build fails.
quiet() {
  "$@" >"$work/build.log" 2>&1 || { tail -n 80 "$work/build.log"; return 1; }
}

echo "-- building the page ($web)"
quiet cmake -S . -B "$web" -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release
quiet cmake --build "$web" -j"$jobs" --target quillon_site quillon_replay quillon_replay_simd \
  quillon_compose_bench quillon_compose_bench_simd quillon_group_bench_simd
# The native side is brought up to date too, so both sides are built from the same sources.
echo "-- building the native game ($native)"
[ -f "$native/CMakeCache.txt" ] || quiet cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF \
  -DQUILLON_BENCH=ON
native_targets=(quillon quillon_render)
grep -q '^QUILLON_BENCH:BOOL=ON' "$native/CMakeCache.txt" && native_targets+=(bench_route)
board_program=false
targets=$(cmake --build "$native" --target help)
if grep -q ' quillon-board$' <<<"$targets"; then
  board_program=true
  native_targets+=(quillon-board)
fi
quiet cmake --build "$native" -j"$jobs" --target "${native_targets[@]}"

echo "-- the page in a phone's browser"
wanted=$(node -p "require('./tests/web/package.json').dependencies['playwright-core']")
installed=$(node -p "try { require('./tests/web/node_modules/playwright-core/package.json').version } catch { '' }")
if [ "$installed" != "$wanted" ]; then
  (cd tests/web && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi
QUILLON_BINARY="$native/src/quillon" node tests/web/browser_test.mjs "$web/site" ${QUILLON_WEB_SCREENSHOTS:+"$QUILLON_WEB_SCREENSHOTS"}

echo "-- the world board in a phone's browser"
if $board_program; then
  QUILLON_BINARY="$native/src/quillon" node tests/web/board_test.mjs "$web/site" "$native/src/quillon-board"
else
  echo "no board program in this build: nothing to play against"
fi

echo "-- one recorded play, native and wasm"
# Tap the front screen's play button where the hub's layout puts it, then watch the stats screen slide in.
read -r play_x play_y < <("$native/src/quillon" --headless --frames 330 --now 20445.5 --seed 7 --dump |
  awk '$1 == "play_button" { print $2, $3; exit }')
if [ -z "${play_x:-}" ]; then
  echo "no play_button on the front screen at frame 330" >&2
  exit 1
fi
printf '330 press 0 %s %s\n333 release 0\n' "$play_x" "$play_y" > "$work/play.txt"
for checkpoint in 340 420; do
  run=(--headless --frames "$checkpoint" --now 20445.5 --seed 7 --input "$work/play.txt")
  "$native/src/quillon" "${run[@]}" --screenshot "$work/native.png" >/dev/null
  native_hash=$(node tests/web/png_hash.mjs "$work/native.png")
  echo "frame $checkpoint: native $native_hash"
  for build in quillon_replay quillon_replay_simd; do
    line=$(node "$web/src/$build.js" "${run[@]}" --screenshot "$work/wasm.png" --record "$work/wasm.replay")
    echo "  $build: $line"
    # What wasm recorded replays natively, held to its check lines, to the same end.
    [ "$("$native/src/quillon" --headless --input "$work/wasm.replay")" = "${line%% memory_mb=*}" ] ||
      { echo "$build's recording of it replays natively to another end" >&2; exit 1; }
    python3 scripts/png_pixels.py "$work/native.png" "$work/wasm.png" | sed 's/^/  /'
    [ "${line##*hash=}" = "$native_hash" ] || { echo "the frame hashes differ" >&2; exit 1; }
  done
done

echo "-- the golden replays' check lines, and their plays' own, as wasm"
# A state hash that parts from native's stops the replay; each play's replay made here verifies natively.
for golden in tests/replays/*.replay; do
  for build in quillon_replay quillon_replay_simd; do
    rm -rf "$work/plays" && mkdir "$work/plays"
    if ! node "$web/src/$build.js" --headless --input "$golden" --plays "$work/plays" >"$work/wasm.out" 2>&1; then
      echo "$(basename "$golden") as $build: $(cat "$work/wasm.out")" >&2
      exit 1
    fi
    plays=0
    while read -r play line; do
      plays=$((plays + 1))
      $board_program || continue
      verified=$("$native/src/quillon-board" verify "$work/plays/${play/=/-}.replay" || true)
      if [ "$verified" != "$line" ]; then
        echo "$(basename "$golden") as $build, ${play}: verified natively to \"$verified\", wasm showed \"$line\"" >&2
        exit 1
      fi
    done < <(grep '^play=' "$work/wasm.out")
    echo "  $(basename "$golden") as $build: $(tail -n 1 "$work/wasm.out"), $plays plays$($board_program && echo " verified natively")"
  done
done

echo "-- the memory check's route, native and wasm"
if [ -x "$native/bench/bench_route" ]; then
  mkdir "$work/route"
  route=$("$native/bench/bench_route" "$work/route")
  frames=${route#frames=}
  frames=${frames%% *}
  echo "route: ${route#* rooms=}"
  for build in native quillon_replay_simd; do
    rm -rf "$work/route/save" && mkdir "$work/route/save" && cp "$work/route/quillon.ini" "$work/route/save/"
    run=(--headless --frames "$frames" --now 20445.5 --seed 7 --input "$work/route/route.input" --save-dir "$work/route/save")
    if [ "$build" = native ]; then
      "$native/src/quillon" "${run[@]}" --screenshot "$work/native.png" >/dev/null
      native_hash=$(node tests/web/png_hash.mjs "$work/native.png")
      continue
    fi
    line=$(node "$web/src/$build.js" "${run[@]}")
    memory=${line#*memory_mb=}
    memory=${memory%% *}
    echo "  $build: $line"
    [ "${line##*hash=}" = "$native_hash" ] || { echo "the route's last frames differ: native $native_hash" >&2; exit 1; }
    awk -v m="$memory" 'BEGIN { printf "wasm memory after the route: %.0f MB (goal 128 MB: %s)\n", m, m <= 128 ? "met" : "missed" }'
  done
else
  echo "no bench_route in $native (configured without QUILLON_BENCH): skipped"
fi

echo "-- each room's pictures made from nothing, as wasm under node (goal: each under 1 s)"
node "$web/src/quillon_group_bench_simd.js" | sed 's/^/  /'

echo "-- the compose scene: wasm under node against native"
c++ -std=c++20 -O3 -DNDEBUG -ffp-contract=off -fno-fast-math -I src -I bench src/app/web/compose_bench.cpp \
  "$native/src/libquillon_render.a" -o "$work/compose_native"
# The best of three runs each: the machine may be shared, and the slow runs are someone else's.
best() {
  local best_ms="" line ms
  for _ in 1 2 3; do
    line=$("$@")
    ms=${line#median_ms=}
    ms=${ms%% *}
    if [ -z "$best_ms" ] || awk -v a="$ms" -v b="$best_ms" 'BEGIN { exit !(a < b) }'; then best_ms=$ms; fi
  done
  echo "$best_ms ${line##*hash=}"
}
read -r native_ms native_frame < <(best "$work/compose_native")
read -r wasm_ms wasm_frame < <(best node "$web/src/quillon_compose_bench.js")
read -r simd_ms simd_frame < <(best node "$web/src/quillon_compose_bench_simd.js")
awk -v n="$native_ms" -v w="$wasm_ms" -v s="$simd_ms" 'BEGIN {
  printf "median ms per frame: native %.3f, wasm %.3f, wasm with SIMD %.3f\n", n, w, s
  printf "wasm / native = %.2f, with SIMD %.2f (goal 2 or less)\n", w / n, s / n }'
if [ "$native_frame" != "$wasm_frame" ] || [ "$native_frame" != "$simd_frame" ]; then
  echo "the compose scene's frames differ: native $native_frame, wasm $wasm_frame, SIMD $simd_frame" >&2
  exit 1
fi

echo "-- what a phone downloads"
node tests/web/transfer_size.mjs "$web/site"
