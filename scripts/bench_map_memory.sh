#!/usr/bin/env bash
# Peak resident memory of the desktop program on a virtual display: on the title screen,
# and on the world map after the mouse has flicked it from the first episode to the last
# and back. The map's own share is the difference of the two.
#   scripts/bench_map_memory.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh bench >/dev/null
runs="${1:-3}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Flicks of 780 points (window pixels at 800x480 are design points): 40 to the right end
# (23 episodes of 1136 points; the glide after each flick takes the map further), then 40
# back to the start.
{
  echo "wait 30"
  for direction in left right; do
    for _ in $(seq 40); do
      if [ "$direction" = left ]; then xs="790 600 400 200 10"; else xs="10 200 400 600 790"; fi
      set -- $xs
      echo "down $1 240"
      shift
      for x in "$@"; do echo "move $x 240"; echo "wait 1"; done
      echo "up ${!#} 240"
      echo "wait 4"
    done
    echo "wait 60"
  done
  echo "close"
} > "$data/scroll.txt"
frames=$(awk '/^wait/ { n += $2 } END { print n }' "$data/scroll.txt")
printf 'wait %s\nclose\n' "$frames" > "$data/title.txt"

measure() {  # name, extra options...
  local name="$1"
  shift
  for i in $(seq "$runs"); do
    rm -f "$data"/store.db*
    kib=$(xvfb-run -a -s '-screen 0 1024x768x24' /usr/bin/time -f "%M" \
            build/bench/brindlewick --store "$data/store.db" "$@" 2>&1 >/dev/null | tail -1)
    echo "$name run $i: peak resident $((kib / 1024)) MiB ($kib KiB)"
  done
}

measure "title screen          " --input-events "$data/title.txt"
measure "map, scrolled end to end" --map --input-events "$data/scroll.txt"
