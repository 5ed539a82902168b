#!/usr/bin/env bash
# Peak resident memory of the desktop program on a virtual display, at 800x480 and at
# 1920x1080: on the title screen, and on the world map after the mouse has flicked it from
# the first episode to the last and back (a store with every level played, so every
# episode shows its stars and chest). The map's own share is the difference of the two.
#   scripts/bench_map_memory.sh [RUNS] [LABEL=GAME_BINARY ...]
# Extra LABEL=GAME_BINARY columns measure another build of the game (say, an older one) in
# the same run, the runs interleaved. Each cell is the median of the runs, lowest and
# highest in brackets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh bench >/dev/null
runs="${1:-3}"
shift || true
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

labels=("Brindlewick")
binaries=("build/bench/brindlewick")
for extra in "$@"; do
  labels+=("${extra%%=*}")
  binaries+=("${extra#*=}")
done

# A store with every level played: three stars and open, the first visit and today's
# daily reward behind it.
{
  echo "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
  echo "BEGIN;"
  for level in $(seq 230); do echo "INSERT INTO kv VALUES ('s$level', 3), ('o$level', 1);"; done
  echo "INSERT INTO kv VALUES ('first_open', 1), ('login$(date +%Y%m%d)', 1), ('userheart', 5), ('tipshow', 1);"
  echo "COMMIT;"
} | sqlite3 "$data/full.db"

# Flicks of 780 design points, in the window's pixels (the 800x480 design screen
# letter-boxed into the window): 40 to the right end (23 episodes of 1136 points; the
# glide after each flick takes the map further), then 40 back to the start.
flicks() {  # width height
  awk -v w="$1" -v h="$2" 'BEGIN {
    s = w / 800 < h / 480 ? w / 800 : h / 480
    ox = (w - 800 * s) / 2; oy = (h - 480 * s) / 2
    y = int(oy + 240 * s)
    print "wait 30"
    for (d = 0; d < 2; d++) {
      for (i = 0; i < 40; i++) {
        n = split(d == 0 ? "790 600 400 200 10" : "10 200 400 600 790", xs, " ")
        printf "down %d %d\n", int(ox + xs[1] * s), y
        for (k = 2; k <= n; k++) printf "move %d %d\nwait 1\n", int(ox + xs[k] * s), y
        printf "up %d %d\nwait 4\n", int(ox + xs[n] * s), y
      }
      print "wait 60"
    }
    print "close"
  }'
}

cases=()
for size in 800x480 1920x1080; do
  flicks "${size%x*}" "${size#*x}" > "$data/scroll-$size.txt"
  frames=$(awk '/^wait/ { n += $2 } END { print n }' "$data/scroll-$size.txt")
  printf 'wait %s\nclose\n' "$frames" > "$data/title-$size.txt"
  cases+=("title screen, $size|--window $size --input-events $data/title-$size.txt")
  cases+=("map scrolled end to end and back, $size|--map --window $size --input-events $data/scroll-$size.txt")
done

cat > "$data/rounds.sh" <<ROUNDS
set -u
for round in \$(seq $runs); do
$(for c in "${!cases[@]}"; do
    for b in "${!binaries[@]}"; do
      printf '  cp %s/full.db %s/store.db; rm -f %s/store.db-*\n' "$data" "$data" "$data"
      printf '  SDL_AUDIODRIVER=none /usr/bin/time -f %%M %s --store %s/store.db %s 2>&1 >/dev/null | tail -1 >> %s/%d-%d.txt\n' \
        "${binaries[$b]}" "$data" "${cases[$c]#*|}" "$data" "$c" "$b"
    done
  done)
done
ROUNDS
xvfb-run -a -s '-screen 0 1920x1080x24' bash "$data/rounds.sh"

summary() {  # KiB values, one a line -> median (min-max) in MiB
  sort -n "$1" | awk '{ v[n++] = $1 / 1024 } END {
    if (n == 0) { print "-"; exit }
    m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
    printf "%.1f (%.1f-%.1f)\n", m, v[0], v[n - 1] }'
}

echo "Peak resident memory (MiB): medians of $runs interleaved runs, lowest and highest in brackets."
echo
header="| case |"
rule="|---|"
for label in "${labels[@]}"; do header+=" $label |"; rule+="---|"; done
echo "$header"
echo "$rule"
for c in "${!cases[@]}"; do
  row="| ${cases[$c]%%|*} |"
  for b in "${!binaries[@]}"; do row+=" $(summary "$data/$c-$b.txt") |"; done
  echo "$row"
done
