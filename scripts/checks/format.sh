#!/usr/bin/env bash
# Every C++ source of the tree is as clang-format 14 (Debian 12's) writes it, with
# the style in .clang-format; other versions format some constructs differently.
# Usage: scripts/checks/format.sh <repository root>
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
cd "$root"
tool=$(command -v clang-format-14 || true)
if [ -z "$tool" ]; then
  echo "format: clang-format-14 is missing (apt-get install clang-format-14)" >&2
  exit 1
fi
differ=()
while IFS= read -r -d '' file; do
  "$tool" --style=file "$file" | cmp -s - "$file" || differ+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp' '*.c' '*.inc')
if [ ${#differ[@]} -gt 0 ]; then
  printf 'format: %s is not as clang-format-14 writes it\n' "${differ[@]}" >&2
  echo "format: run  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i" >&2
  exit 1
fi
echo "format holds: ${tool##*/} over $(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp' '*.c' '*.inc' | wc -l) sources"
