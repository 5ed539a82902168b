#!/usr/bin/env bash
# Renders the screenshots shown in the README (docs/screenshots/) with the program itself:
# the title screen in English and in simplified Chinese, the settings panel open, the help
# dialog, the coin shop, and the world map on a first visit and with a saved game. Each is drawn by the software renderer after a script has
# played the screen to that point, on a fresh saved game.
#   scripts/screenshots.sh [PROGRAM]   (default build/release/brindlewick)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/release/brindlewick}"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME LANG SCRIPT [OPTIONS...]
shot() {
  local name="$1" lang="$2" script="$3"
  shift 3
  printf '%b' "$script" > "$work/$name.script"
  "$program" --headless --lang "$lang" --store "$work/$name.db" --script "$work/$name.script" \
    --screenshot "$out/$name.png" "$@" > "$work/$name.log" || { cat "$work/$name.log"; exit 1; }
  echo "screenshots.sh: $out/$name.png"
}

settle='wait 60\n'
shot title-en en "$settle"
shot title-zh zh-CN "$settle"
shot settings-en en "${settle}tap settingBtn\nwait 8\ntap musicBtn\nwait 2\n"
shot help-en en "${settle}tap settingBtn\nwait 8\ntap infoBtn\nwait 8\n"
shot help-zh zh-CN "${settle}tap settingBtn\nwait 8\ntap infoBtn\nwait 8\n"
shot coinshop-en en "${settle}dialog shop\nwait 14\n" --bridge sandbox --channel paypal
shot coinshop-zh zh-CN "${settle}dialog shop\nwait 14\n" --bridge sandbox --channel xiaomi

# The world map at a fixed time (2027-01-15 08:00 UTC), whose daily draw offers the reward:
# a first visit, with level 1 opening and the daily reward in its corner, and a saved game
# with stars on the first episode, three hearts (one coming back in ten minutes), coins and
# the episode's chest, scrolled a little along. The saved game is written with python3's
# sqlite3 in the program's own table (kv: key, value).
now=1800000000
map_start="clock set $now\nstart\nwait 26\n"
shot map_first_visit en "$map_start" --map
shot map_first_visit_zh zh-CN "$map_start" --map
python3 - "$work/map_stars_chest.db" "$now" <<'PY'
import sqlite3, sys
now = int(sys.argv[2])
keys = {"first_open": 1, "login20270115": 1, "userheart": 3, "last_heart_time": now - 300,
        "usercoins": 2350, "cof_x": -190, "o11": 1}
for level, stars in enumerate([3, 3, 1, 2, 3, 1, 2, 3, 1, 2], start=1):
    keys["s%d" % level] = stars
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
db.executemany("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", keys.items())
db.commit()
PY
shot map_stars_chest en "$map_start" --map
