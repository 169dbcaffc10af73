#!/usr/bin/env bash
# The golden replays and what they come to under this simulation version. Each
# golden replay (docs/screenshots/*.input, tests/replays/*.replay) must keep to
# its `# check` lines on every build given; each play of the session replay
# (five plays of one session) gives its own replay, which must verify on every
# build to what its results showed. tests/replays/outcomes.txt records what the
# plays come to (their results, and a digest of the check lines of their own
# replays) with the simulation version: outcomes that change while the version
# stays fail, so that a change of the rules, the hit boxes or the replay format
# bumps simulation_version (src/core/play_replay.h). The goldens' own check lines
# follow the hub too, and are made anew with --write whenever they part. The table
# of the pictures' boxes that a replay checked with nothing drawn hits
# (src/art/picture_boxes.inc) must be what the pictures give, and its digest is an
# outcome too.
#   scripts/checks/replays.sh ROOT [BUILD_DIR...]   (default: build/release)
#   scripts/checks/replays.sh ROOT --write          the check lines and outcomes.txt made anew
set -euo pipefail
root=$(cd "$1" && pwd)
shift
write=0
builds=()
for arg in "$@"; do
  if [ "$arg" = --write ]; then write=1; else builds+=("$(cd "$arg" && pwd)"); fi
done
[ ${#builds[@]} -gt 0 ] || builds=("$root/build/release")
# Each play is verified by every build there is, not only the one that played it.
verifiers=("${builds[@]}")
for extra in "$root/build/debug" "$root/build/release"; do
  [ -x "$extra/src/quillon-board" ] && [[ " ${verifiers[*]} " != *" $extra "* ]] && verifiers+=("$extra")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
outcomes="$root/tests/replays/outcomes.txt"
goldens=("$root"/docs/screenshots/*.input "$root"/tests/replays/*.replay)

# The headless run a golden stands for: a screenshot input names it on its first line.
run_args() {  # <golden> <save dir> -> the arguments, one a line
  local input=$1 save=$2 name first words i
  name=$(basename "$input" .input)
  first=$(head -n 1 "$input")
  if [[ "$input" == *.input ]]; then
    read -r -a words <<<"${first#"# $name: quillon "}"
    for ((i = 0; i < ${#words[@]}; ++i)); do
      case "${words[i]}" in
        --input) echo --input; echo "$input"; i=$((i + 1)) ;;
        --screenshot) i=$((i + 1)) ;;
        --save-dir)
          mkdir -p "$save"
          [ ! -e "${input%.input}.ini" ] || cp "${input%.input}.ini" "$save/quillon.ini"
          echo --save-dir; echo "$save"; i=$((i + 1)) ;;
        *) echo "${words[i]}" ;;
      esac
    done
  else
    echo --headless; echo --input; echo "$input"
  fi
}

# --write: each golden's check lines as the first build plays it now, beside its save.
fresh=$work/new
mkdir -p "$fresh"
if [ "$write" = 1 ]; then
  for golden in "${goldens[@]}"; do
    name=$(basename "$golden")
    grep -v '^# check ' "$golden" > "$fresh/$name"
    [[ "$golden" != *.input || ! -e "${golden%.input}.ini" ]] || cp "${golden%.input}.ini" "$fresh/"
    mapfile -t args < <(run_args "$fresh/$name" "$work/$name.save")
    "${builds[0]}/src/quillon" "${args[@]}" --record "$work/$name.recorded" >/dev/null
    grep '^# check ' "$work/$name.recorded" >> "$fresh/$name"
    rm -rf "$work/$name.save"
  done
fi
played() {  # <golden>: the file a run plays, the fresh one when writing
  if [ "$write" = 1 ]; then echo "$fresh/$(basename "$1")"; else echo "$1"; fi
}

for build in "${builds[@]}"; do
  binary="$build/src/quillon"
  for golden in "${goldens[@]}"; do
    name=$(basename "$golden")
    mapfile -t args < <(run_args "$(played "$golden")" "$work/$name.run")
    if ! "$binary" "${args[@]}" > /dev/null 2> "$work/$name.err"; then
      echo "$name on $(basename "$build"): $(cat "$work/$name.err")" >&2
      echo "where that is meant, make the check lines anew: bash scripts/checks/replays.sh . --write (a change of a play's rules bumps simulation_version first)" >&2
      exit 1
    fi
    rm -rf "$work/$name.run"
  done
  session=$(played "$root/tests/replays/session.replay")
  mkdir -p "$work/plays"
  "$binary" --headless --input "$session" --plays "$work/plays" | grep '^play=' > "$work/shown.$(basename "$build")"
  while read -r play line; do
    number=${play#play=}
    for verifier in "${verifiers[@]}"; do
      verified=$("$verifier/src/quillon-board" verify "$work/plays/play-$number.replay" || true)
      if [ "$verified" != "$line" ]; then
        echo "play $number of the session on $(basename "$build"), verified on $(basename "$verifier"): $verified; its results showed $line" >&2
        exit 1
      fi
    done
  done < "$work/shown.$(basename "$build")"
  [ -d "$work/first_plays" ] || cp -r "$work/plays" "$work/first_plays"
  rm -rf "$work/plays"
done

boxes="$root/src/art/picture_boxes.inc"
"${builds[0]}/src/quillon" --picture-boxes "$work/picture_boxes.inc" >/dev/null
if [ "$write" = 0 ] && ! cmp -s "$boxes" "$work/picture_boxes.inc"; then
  echo "src/art/picture_boxes.inc is not what the pictures give: presses of a replay checked with nothing drawn would hit other boxes" >&2
  diff "$boxes" "$work/picture_boxes.inc" | head -n 10 >&2 || true
  echo "bump simulation_version in src/core/play_replay.h, then bash scripts/checks/replays.sh . --write" >&2
  exit 1
fi

version=$("${builds[0]}/src/quillon-board" version)
version=${version#simulation=}
digest=$(for play in $(ls "$work/first_plays" | sort -V); do
  echo "$play"
  grep '^# check ' "$work/first_plays/$play"
done | sha256sum | cut -d' ' -f1)
{
  echo "simulation $version"
  cat "$work/shown.$(basename "${builds[0]}")"
  echo "checks $digest"
  echo "boxes $(sha256sum < "$work/picture_boxes.inc" | cut -d' ' -f1)"
} > "$work/outcomes"

recorded_version=$(awk '$1 == "simulation" { print $2; exit }' "$outcomes" 2>/dev/null || true)
if [ "$write" = 1 ]; then
  if ! cmp -s <(grep -v '^#' "$outcomes" 2>/dev/null | grep -v '^simulation ' || true) <(grep -v '^simulation ' "$work/outcomes") &&
    [ "$recorded_version" = "$version" ]; then
    echo "the golden replays' outcomes change, and the simulation version is still $version: bump simulation_version in src/core/play_replay.h first" >&2
    exit 1
  fi
  for golden in "${goldens[@]}"; do cp "$fresh/$(basename "$golden")" "$golden"; done
  cp "$work/picture_boxes.inc" "$boxes"
  { echo "# What the golden replays come to under one simulation version (scripts/checks/replays.sh)."; cat "$work/outcomes"; } > "$outcomes"
  echo "wrote the golden check lines and $outcomes for simulation version $version"
  exit 0
fi
if ! cmp -s <(grep -v '^#' "$outcomes") "$work/outcomes"; then
  if [ "$recorded_version" = "$version" ]; then
    echo "the golden replays' outcomes changed, and the simulation version is still $version: bump simulation_version in src/core/play_replay.h, then bash scripts/checks/replays.sh . --write" >&2
  else
    echo "tests/replays/outcomes.txt is of simulation version $recorded_version, this build is $version: bash scripts/checks/replays.sh . --write" >&2
  fi
  diff <(grep -v '^#' "$outcomes") "$work/outcomes" >&2 || true
  exit 1
fi
echo "${#goldens[@]} golden replays keep to their checks on $(printf '%s ' "${builds[@]##*/}")and the session's $(grep -c '^play=' "$work/outcomes") plays verify to what their results showed (simulation version $version)"
