#!/usr/bin/env bash
# The golden replays: each docs/screenshots/*.input names on its first line the
# headless run that made the PNG beside it; the same run must draw that PNG
# pixel for pixel. A change that moves a pixel on purpose makes the screenshot
# again with that line. A run with `--save-dir DIR` starts from NAME.ini beside
# the input, as DIR's quillon.ini, when there is one.
set -euo pipefail
root=$1
binary="$root/build/release/src/quillon"
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

replay() {
  local input=$1 name
  name=$(basename "$input" .input)
  # "# name: quillon --headless ... --input NAME.input --screenshot NAME.png"
  local words args=() first
  first=$(head -n 1 "$input")
  if [[ "$first" != "# $name: quillon "* ]]; then
    echo "$name.input: its first line must be \"# $name: quillon ARGUMENTS\"" >&2
    return 1
  fi
  read -r -a words <<<"${first#"# $name: quillon "}"
  for ((i = 0; i < ${#words[@]}; ++i)); do
    case "${words[i]}" in
      --input) args+=(--input "$input"); i=$((i + 1)) ;;
      --screenshot) args+=(--screenshot "$work/$name.png"); i=$((i + 1)) ;;
      --save-dir)
        mkdir -p "$work/$name.save"
        [ ! -e "${input%.input}.ini" ] || cp "${input%.input}.ini" "$work/$name.save/quillon.ini"
        args+=(--save-dir "$work/$name.save"); i=$((i + 1)) ;;
      *) args+=("${words[i]}") ;;
    esac
  done
  if ! "$binary" "${args[@]}" >/dev/null; then
    echo "$name: the replay no longer keeps to its check lines; where that is meant, make them anew with bash scripts/checks/replays.sh . --write" >&2
    return 1
  fi
  if ! python3 "$root/scripts/png_pixels.py" "$work/$name.png" "$root/docs/screenshots/$name.png" >"$work/$name.diff"; then
    echo "$name: the replay no longer draws docs/screenshots/$name.png: $(cat "$work/$name.diff")" >&2
    return 1
  fi
}

pids=()
for input in "$root"/docs/screenshots/*.input; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  replay "$input" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || exit 1
echo "${#pids[@]} golden replays drew their screenshots pixel for pixel"
