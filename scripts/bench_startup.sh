#!/usr/bin/env bash
# Start-up of the desktop program measured from outside, side by side with the solitaire
# programs a player might run instead (Aisleriot, KPatience) when they are installed, all
# on one virtual display in one run, their runs interleaved so that a busy moment of the
# machine falls on all of them alike.
#   scripts/bench_startup.sh [RUNS] [LABEL=COMMAND ...]
# Extra LABEL=COMMAND columns measure other commands too (another build of the game, say).
# Per program: exec to a mapped window, exec to the first frame drawn (the game's own
# "first frame presented" line; the others do not say), peak resident memory and threads
# 2 s after exec, CPU and wake-ups (context switches) per second over the next 5 s, and
# the processes it left running after it was asked to quit. Each cell is the median of
# the runs with the lowest and highest in brackets. The game is measured on its first
# screen (the title screen, whose start button keeps moving) as started again (the first
# screen's decoded images kept) and as at its first start (nothing kept), and on a still
# screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh bench >/dev/null
runs="${1:-9}"
shift || true
probe=build/bench/tools/startup_probe/startup_probe
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The game as a player starts it again: the first screen's decoded images kept by an
# earlier start (primed once before the rounds), and as at the very first start, nothing
# kept (a cache folder of its own for each run).
labels=("Brindlewick")
commands=("env XDG_CACHE_HOME=$data/kept build/bench/brindlewick --store $data/store.db")
labels+=("Brindlewick, first start")
commands+=("env XDG_CACHE_HOME=$data/first-\$round build/bench/brindlewick --store $data/first.db")
# A still screen: without its layout the title screen is empty, with nothing scheduled.
cp -r build/bench/assets "$data/still-assets"
rm -f "$data/still-assets/layouts/IntroClip.json"
labels+=("Brindlewick, still screen")
commands+=("env XDG_CACHE_HOME=$data/still-kept build/bench/brindlewick --store $data/still.db --assets $data/still-assets")
for extra in "$@"; do
  labels+=("${extra%%=*}")
  commands+=("${extra#*=}")
done
if [ -x /usr/games/sol ]; then labels+=("Aisleriot"); commands+=("/usr/games/sol"); fi
if [ -x /usr/games/kpat ]; then labels+=("KPatience"); commands+=("/usr/games/kpat"); fi

# One display for every run; the programs find no session bus, as on a bare X session.
cat > "$data/rounds.sh" <<EOF
set -u
XDG_CACHE_HOME=$data/kept build/bench/brindlewick --store $data/prime.db --exit-after-first-frame >/dev/null 2>&1
for round in \$(seq $runs); do
$(for i in "${!commands[@]}"; do
    printf '  env -u DBUS_SESSION_BUS_ADDRESS %s --ready "first frame presented" -- %s >> %s/%d.txt\n' \
      "$probe" "${commands[$i]}" "$data" "$i"
  done)
done
EOF
xvfb-run -a -s '-screen 0 1280x800x24' bash "$data/rounds.sh"

# median (min-max) of one figure over a program's runs; "-" where it was never taken.
summary() {
  tr ' ' '\n' < "$1" | awk -F= -v key="$2" -v scale="$3" -v digits="$4" '
    $1 == key && $2 != "-" { v[n++] = $2 * scale }
    END {
      if (n == 0) { print "-"; exit }
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
      printf "%.*f (%.*f-%.*f)\n", digits, m, digits, v[0], digits, v[n - 1]
    }'
}

figures=("exec to a visible window (ms)|window_ms|1|0"
         "exec to the first frame drawn (ms)|drawn_ms|1|0"
         "peak resident memory at 2 s (MiB)|peak_kib|0.0009765625|1"
         "threads at 2 s|threads|1|0"
         "CPU over the next 5 s (%)|cpu_pct|1|1"
         "wake-ups per second|wakeups|1|0"
         "processes left after exit|left|1|0")
echo "Medians of $runs interleaved runs, lowest and highest in brackets:"
echo
header="| |"
rule="|---|"
for label in "${labels[@]}"; do header+=" $label |"; rule+="---|"; done
echo "$header"
echo "$rule"
for figure in "${figures[@]}"; do
  IFS='|' read -r title key scale digits <<< "$figure"
  row="| $title |"
  for i in "${!labels[@]}"; do row+=" $(summary "$data/$i.txt" "$key" "$scale" "$digits") |"; done
  echo "$row"
done
