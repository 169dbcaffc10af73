#!/usr/bin/env bash
# scripts/checks/layers.sh on a small tree of its own: the real layer order
# (src/CMakeLists.txt), files that keep to it, then one include at a time
# that breaks it; each must fail the check with a line naming the file, the
# line and the header.
# Usage: layers_check_test.sh <repository root>
set -uo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src"/{platform/runtime,platform/backend/sdl,art,audio,core,hub,play,minigames/jump_rope,app}
  cp "$root/src/CMakeLists.txt" "$work/src/"
  printf '#pragma once\n' > "$work/src/platform/runtime/engine.h"
  printf '#include <SDL.h>\n#include "platform/runtime/engine.h"\n' > "$work/src/platform/backend/sdl/window.cpp"
  printf '#include "platform/runtime/engine.h"\n' > "$work/src/art/kit.cpp"
  printf '#include "art/kit.h"\n#include "platform/runtime/engine.h"\n' > "$work/src/core/game.cpp"
  printf '#include "core/game.h"\n' > "$work/src/hub/front.cpp"
  printf '#include "hub/front.h"\n#include "core/game.h"\n' > "$work/src/play/frame.cpp"
  printf '#include "play/frame.h"\n#include "jump_rope.h"\n' > "$work/src/minigames/jump_rope/jump_rope.cpp"
  printf '#include "minigames/jump_rope/jump_rope.h"\n#include "platform/backend/sdl/window.h"\n' > "$work/src/app/rooms.cpp"
}

expect() {
  local name=$1 status=$2 pattern=$3 output actual
  output=$(bash "$root/scripts/checks/layers.sh" "$work" 2>&1)
  actual=$?
  if [ "$actual" != "$status" ] || ! grep -qE -- "$pattern" <<<"$output"; then
    echo "FAIL $name: exit $actual (wanted $status), output:"
    sed 's/^/  /' <<<"$output"
    failed=1
  else
    echo "ok   $name"
  fi
}

tree
expect "a tree that keeps to the layers" 0 "^layers hold: platform < art, audio < core < hub < play < minigames, rewards < app < board$"

cases=(
  "core includes hub|core/state.h|#include \"hub/front.h\"|^src/core/state.h:1: core includes hub/front.h, from hub, a layer above it$"
  "hub includes play|hub/stats.cpp|#include \"play/selector.h\"|^src/hub/stats.cpp:1: hub includes play/selector.h, from play, a layer above it$"
  "play includes a mini-game|play/rooms.cpp|#include <vector>\n#include \"minigames/jump_rope/jump_rope.h\"|^src/play/rooms.cpp:2: play includes minigames/jump_rope/jump_rope.h, from minigames, a layer above it$"
  "platform includes the game|platform/backend/sdl/page.cpp|#include \"core/game.h\"|^src/platform/backend/sdl/page.cpp:1: platform includes core/game.h, from core, a layer above it$"
  "anything includes app|minigames/jump_rope/rope.cpp|  #  include \"app/rooms.h\"|^src/minigames/jump_rope/rope.cpp:1: minigames includes app/rooms.h, from app, a layer above it$"
  "art includes audio|art/sheet.cpp|#include \"audio/wav.h\"|^src/art/sheet.cpp:1: art includes audio/wav.h, from audio, a sibling on its own level$"
  "the game includes a backend|hub/window.cpp|#include \"platform/backend/sdl/window.h\"|^src/hub/window.cpp:1: hub includes platform/backend/sdl/window.h; only the backends and app may$"
  "the game includes SDL|play/input.cpp|#include <SDL.h>|^src/play/input.cpp:1: play includes <SDL.h>; only platform/backend/ touches a windowing or browser API$"
  "app includes emscripten|app/web.cpp|#include <emscripten/html5.h>|^src/app/web.cpp:1: app includes <emscripten/html5.h>; only platform/backend/"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name file text pattern <<<"$entry"
  tree
  printf "$text\n" > "$work/src/$file"
  expect "$name" 1 "$pattern"
done
tree
printf '#include "core/game.h"\n' > "$work/src/platform/runtime/up.h"
expect "the order is named when it fails" 1 "^layers, lowest first: platform < art, audio < core < hub < play < minigames, rewards < app < board \(src/CMakeLists.txt\)$"
exit $failed
