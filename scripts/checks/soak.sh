#!/usr/bin/env bash
# A short soak of the whole game: the monkey plays a fixed set of seeds under the
# sanitized Debug build (two runs side by side), and the optimized game is killed
# mid-play 100 times, its save checked after each kill. `bash scripts/soak.sh`
# runs either for as long as asked.
# Usage: scripts/checks/soak.sh <repository root>
set -euo pipefail
root=$1
python3 "$root/scripts/soak.py" monkey --binary "$root/build/debug/src/quillon" --minutes 10 \
  --seeds 1,2,3,4 --frames 12000 --jobs 2
python3 "$root/scripts/soak.py" kill --binary "$root/build/release/src/quillon" --kills 100
