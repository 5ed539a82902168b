#!/usr/bin/env bash
# The game at rest on its real screens, measured from outside side by side with the
# solitaire programs a player might run instead (Aisleriot, KPatience, when installed),
# all on one virtual display of 1920x1080 in one run, rounds interleaved.
#   scripts/bench_rest.sh [RUNS] [LABEL=GAME_BINARY ...]
# Each case waits SETTLE seconds (default 4) after exec, then takes the CPU used, the
# wake-ups (context switches of all threads) and the frames drawn per second over IDLE
# seconds (default 5). The game's cases: the title screen, the world map on a store with
# every level played and starred (its first episode's chest waiting) at 800x480 and at
# 1920x1080, the game screen with nothing touched (the clock running) and paused, and the
# map and the paused game with an audio device open (SDL's dummy driver), the sound and
# the music switched off. Extra
# LABEL=GAME_BINARY columns measure another build of the game (say, an older one) on the
# same cases. Each cell is the median of the runs, lowest and highest in brackets.
# CASES=REGEX measures only the game's cases whose label matches (PEERS=0 leaves out the
# peers): CASES=title PEERS=0 scripts/bench_rest.sh 3.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh bench >/dev/null
runs="${1:-5}"
shift || true
settle="${SETTLE:-4}"
idle="${IDLE:-5}"
probe=build/bench/tools/startup_probe/startup_probe
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

binaries=("build/bench/brindlewick")
names=("Brindlewick")
for extra in "$@"; do
  names+=("${extra%%=*}")
  binaries+=("${extra#*=}")
done

# A store with every level played: three stars and open, the first visit and today's
# daily reward behind it, hearts full.
full="$data/full.db"
{
  echo "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
  echo "BEGIN;"
  for level in $(seq 230); do echo "INSERT INTO kv VALUES ('s$level', 3), ('o$level', 1);"; done
  echo "INSERT INTO kv VALUES ('first_open', 1), ('login$(date +%Y%m%d)', 1), ('userheart', 5), ('tipshow', 1);"
  echo "COMMIT;"
} | sqlite3 "$full"
# The same with the music and the effects switched off, for the cases with an audio device.
silent="$data/silent.db"
cp "$full" "$silent"
echo "INSERT INTO kv VALUES ('music', 0), ('fx', 0);" | sqlite3 "$silent"
printf 'wait 60\nkey p\n' > "$data/pause.txt"

# case label | options after the binary (STORE is a fresh copy of the full store)
cases=("title, 800x480|--window 800x480"
       "title, 1920x1080|--window 1920x1080"
       "map, full store, 800x480|--map --window 800x480"
       "map, full store, 1920x1080|--map --window 1920x1080"
       "map, full store, 1920x1080, audio device open, sound and music off|--map --window 1920x1080 AUDIO"
       "game screen, paused, 1920x1080, audio device open, sound and music off|--level 12 --window 1920x1080 --input-events $data/pause.txt AUDIO"
       "game screen, nothing touched, 1920x1080|--level 12 --window 1920x1080"
       "game screen, paused, 1920x1080|--level 12 --window 1920x1080 --input-events $data/pause.txt")

# Rows of the table: one per game case and binary, then the peers.
rows=()
commands=()
copies=()
# An older build may not print its frames drawn: its column shows "-" there.
trace=()
for b in "${binaries[@]}"; do
  if "$b" --help 2>/dev/null | grep -q -- --trace-draws; then trace+=("--trace-draws"); else trace+=(""); fi
done
for c in "${cases[@]}"; do
  label="${c%%|*}"
  opts="${c#*|}"
  [[ "$label" =~ ${CASES:-.} ]] || continue
  for b in "${!binaries[@]}"; do
    env="SDL_AUDIODRIVER=none"
    from="$full"
    if [[ "$opts" == *AUDIO* ]]; then env="SDL_AUDIODRIVER=dummy"; from="$silent"; fi
    store="$data/store-${#commands[@]}.db"
    rows+=("${names[$b]}: $label")
    copies+=("cp $from $store")
    commands+=("env $env ${binaries[$b]} --store $store ${trace[$b]} ${opts//AUDIO/}")
  done
done
if [ "${PEERS:-1}" = 0 ]; then :; elif [ -x /usr/games/sol ]; then rows+=("Aisleriot, a new game"); copies+=(":"); commands+=("/usr/games/sol"); fi
if [ "${PEERS:-1}" = 0 ]; then :; elif [ -x /usr/games/kpat ]; then rows+=("KPatience, a new game"); copies+=(":"); commands+=("/usr/games/kpat"); fi

{
  echo "set -u"
  echo "for round in \$(seq $runs); do"
  for i in "${!commands[@]}"; do
    # The store is copied before the probe starts, so the copy is not measured.
    echo "  ${copies[$i]}"
    printf '  env -u DBUS_SESSION_BUS_ADDRESS %s --settle %s --idle %s --count "frame drawn" -- %s >> %s/%d.txt\n' \
      "$probe" "$settle" "$idle" "${commands[$i]}" "$data" "$i"
  done
  echo "done"
} > "$data/rounds.sh"
xvfb-run -a -s '-screen 0 1920x1080x24' bash "$data/rounds.sh"

summary() {
  tr ' ' '\n' < "$1" | awk -F= -v key="$2" -v digits="$3" '
    $1 == key && $2 != "-" { v[n++] = $2 }
    END {
      if (n == 0) { print "-"; exit }
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
      printf "%.*f (%.*f-%.*f)\n", digits, m, digits, v[0], digits, v[n - 1]
    }'
}

echo "At rest: medians of $runs interleaved runs on one 1920x1080 virtual display, lowest and highest in brackets;"
echo "each over ${idle} s from ${settle} s after exec."
echo
echo "| case | CPU (%) | wake-ups per second | frames drawn per second | peak memory (MiB) |"
echo "|---|---|---|---|---|"
for i in "${!rows[@]}"; do
  peak=$(summary "$data/$i.txt" peak_kib 0)
  mib=$(awk -v p="${peak%% *}" 'BEGIN { if (p == "-") print "-"; else printf "%.1f", p / 1024 }')
  echo "| ${rows[$i]} | $(summary "$data/$i.txt" cpu_pct 1) | $(summary "$data/$i.txt" wakeups 0) | $(summary "$data/$i.txt" counted 1) | $mib |"
done
