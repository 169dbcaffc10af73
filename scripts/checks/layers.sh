#!/usr/bin/env bash
# The layers of src/ hold: no file includes a header of a layer above its own
# or of a sibling on its level (art and audio, minigames and rewards), and only
# the backends and app include a backend or a windowing or browser API. The
# order is the one written atop src/CMakeLists.txt, read from there.
# Usage: scripts/checks/layers.sh <repository root>
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
src="$root/src"

# "#   platform            the engine layer ..." -> "platform 0"; "#   art, audio ..." -> "art 1" and "audio 1".
ranks=$(awk '
  /^# Layers, lowest first/ { reading = 1; next }
  reading && /^#   [a-z]/ {
    line = substr($0, 5)
    sub(/  .*/, "", line)
    n = split(line, names, /, */)
    for (i = 1; i <= n; ++i) print names[i], rank
    ++rank
    next
  }
  !/^#/ { reading = 0 }
' "$src/CMakeLists.txt")
if [ -z "$ranks" ]; then
  echo "layers: no layer order atop src/CMakeLists.txt" >&2
  exit 1
fi
order=$(awk '{ if (NR > 1) printf($2 == last ? ", " : " < "); printf "%s", $1; last = $2 }' <<<"$ranks")

cd "$src"
if ! find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0 | sort -z |
  xargs -0 grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk -v ranks="$ranks" -v order="$order" '
    BEGIN {
      n = split(ranks, lines, "\n")
      for (i = 1; i <= n; ++i) { split(lines[i], f, " "); rank[f[1]] = f[2] }
      bad = 0
    }
    {
      # ./hub/stats_screen.cpp:11:#include "play/selector.h"
      colon = index($0, ":"); file = substr($0, 3, colon - 3)
      rest = substr($0, colon + 1); colon = index(rest, ":"); where = "src/" file ":" substr(rest, 1, colon - 1)
      text = substr(rest, colon + 1)
      match(text, /[<"][^>"]*[>"]/); header = substr(text, RSTART + 1, RLENGTH - 2)
      split(file, parts, "/"); own = parts[1]
      if (!(own in rank)) next
      quoted = substr(text, RSTART, 1) == "\""
      if (quoted) {
        split(header, hparts, "/"); to = hparts[1]
        if (to in rank && header ~ /\//) {
          if (rank[to] > rank[own]) {
            printf "%s: %s includes %s, from %s, a layer above it\n", where, own, header, to
            bad = 1
          } else if (rank[to] == rank[own] && to != own) {
            printf "%s: %s includes %s, from %s, a sibling on its own level\n", where, own, header, to
            bad = 1
          }
          if (header ~ /^platform\/backend\// && file !~ /^platform\/backend\// && own != "app") {
            printf "%s: %s includes %s; only the backends and app may\n", where, own, header
            bad = 1
          }
        }
      } else if (header ~ /^(SDL[^\/]*|SDL2\/.*|emscripten(\/.*)?)(\.h)?$/ && file !~ /^platform\/backend\//) {
        printf "%s: %s includes <%s>; only platform/backend/ touches a windowing or browser API\n", where, own, header
        bad = 1
      }
    }
    END {
      if (bad) {
        printf "layers, lowest first: %s (src/CMakeLists.txt)\n", order
        exit 1
      }
    }
  ' >&2; then
  exit 1
fi
echo "layers hold: $order"
