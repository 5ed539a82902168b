#!/usr/bin/env bash
# Renders the screenshots shown in the README (docs/screenshots/) with the program itself:
# the title screen in English and in simplified Chinese, the settings panel open, the help
# dialog and the coin shop; the world map on a first visit and with a saved game; a level in
# play and its pause panel; the result popup of a level won with three stars and of a level
# failed, and the game screen with charms in use (both languages); the pause panel with
# its restart button, a charm's tooltip, the map's keyboard focus ring and the quit
# question, in both languages; and the title screen in the other six languages. Each is the
# program's window as a player sees it, taken from the window's own pixels after a script
# has played the screen to that point on a fresh saved game, in an 800x480 window on a
# virtual display (Xvfb, which scripts/setup.sh installs).
#   scripts/screenshots.sh [PROGRAM]   (default build/release/brindlewick)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/release/brindlewick}"
out=docs/screenshots
work="$(mktemp -d)"
mkdir -p "$out"

# A virtual display of its own: Xvfb picks a free display number and says it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/display" ] || ! kill -0 $xvfb 2>/dev/null; do sleep 0.05; done
[ -s "$work/display" ] || { echo "screenshots.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# shot NAME LANG SCRIPT [OPTIONS...]
shot() {
  local name="$1" lang="$2" script="$3"
  shift 3
  printf '%b' "$script" > "$work/$name.script"
  "$program" --window 800x480 --lang "$lang" --store "$work/$name.db" --script "$work/$name.script" \
    --screenshot "$out/$name.png" "$@" > "$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
  echo "screenshots.sh: $out/$name.png"
}

# store NAME KEY=VALUE...: the saved game a shot starts on (python3's sqlite3, in the
# program's own table kv: key, value).
store() {
  local name="$1"
  shift
  python3 - "$work/$name.db" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
db.executemany("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)",
               [(k, int(v)) for k, v in (a.split("=", 1) for a in sys.argv[2:])])
db.commit()
PY
}

# The title screen as the desktop game shows it, with no host bridge (so without the
# feedback and more-games buttons, which would lead nowhere).
settle='wait 60\n'
shot title-en en "$settle" --bridge none
shot title-zh zh-CN "$settle" --bridge none
# The other six languages' titles, for the README's strip.
for lang in es de fr pt-BR ru ja; do
  shot "title-$lang" "$lang" "$settle" --bridge none
done
shot settings-en en "${settle}tap settingBtn\nwait 8\ntap musicBtn\nwait 2\n" --bridge none
shot help-en en "${settle}tap settingBtn\nwait 8\ntap infoBtn\nwait 8\n" --bridge none
shot help-zh zh-CN "${settle}tap settingBtn\nwait 8\ntap infoBtn\nwait 8\n" --bridge none
shot coinshop-en en "${settle}dialog shop\nwait 14\n" --bridge sandbox --channel paypal
shot coinshop-zh zh-CN "${settle}dialog shop\nwait 14\n" --bridge sandbox --channel xiaomi
# Escape on the title asks before the game closes.
shot quit-en en "${settle}key escape\nwait 14\n" --bridge none
shot quit-zh zh-CN "${settle}key escape\nwait 14\n" --bridge none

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
# The same saved game with the keyboard: the ring on level 10, the newest open level's
# neighbour (the first arrow goes to level 11, in the next episode, and back).
for lang in en zh-CN; do
  suffix=$([ "$lang" = en ] && echo en || echo zh)
  cp "$work/map_stars_chest.db" "$work/map_focus-$suffix.db"
  shot "map_focus-$suffix" "$lang" "${map_start}key right\nwait 12\nkey left\nwait 12\n" --map
done
# The game screen: the automatic player's level 3 of seed 1 caught mid-match (a selection,
# covered cards, score pops with their jewels), and the pause panel over a selection.
shot game-en en 'wait 466\n' --demo --level 3 --seed 1
shot game-zh zh-CN 'wait 466\n' --demo --level 3 --seed 1
pause='wait 30\nkey left\nkey left\nkey space\nwait 12\ntap pauseBtn\nwait 14\n'
shot pause-en en "$pause" --level 3 --seed 1
shot pause-zh zh-CN "$pause" --level 3 --seed 1

# The end of a level: the first level's help is closed, then the level ends with a result
# made by the script (three stars need a score a first level cannot reach).
help_closed='wait 60\ntap HelpDialog/main/closeBtn\nwait 30\n'
shot result-won-en en "${help_closed}finish won 28650 20250 1400 7000\nwait 90\n" --level 1
shot result-won-zh zh-CN "${help_closed}finish won 28650 20250 1400 7000\nwait 90\n" --level 1
shot result-lost-en en "${help_closed}finish lost 6300 6300 0 0\nwait 40\n" --level 1
shot result-lost-zh zh-CN "${help_closed}finish lost 6300 6300 0 0\nwait 40\n" --level 1

# The daily deal of a fixed date, won with three stars, after "copy" (the share text is in
# the console: "ResultPopup: copied: ...").
shot daily-result-en en "wait 60\nfinish won 28650 20250 1400 7000\nwait 90\ntap copyBtn\nwait 10\n" --daily 2026-12-25
# The charms: coins bought in the shop the frozen clock opens for want of them, then the
# frozen clock, the hammer (armed: its ring) and the re-roll under its puffs.
charms='wait 200\ntap charm3\nwait 12\ntap item4/buyBtn\nwait 2\ntap BuyGold/main/closeBtn\nwait 20\n'
charms+='tap charm3\ntap charm2\ntap charm1\nwait 5\n'
shot charms-en en "$charms" --level 3 --seed 5 --bridge sandbox --channel paypal
shot charms-zh zh-CN "$charms" --level 3 --seed 5 --bridge sandbox --channel paypal
# A charm explains itself under the pointer: its name and price (900 coins cannot pay for
# the re-roll's 1000, so the price shows in red).
for lang in en zh-CN; do
  suffix=$([ "$lang" = en ] && echo en || echo zh)
  store "charm_tip-$suffix" tipshow=1 usercoins=900
  shot "charm_tip-$suffix" "$lang" 'wait 200\npointer charm1\nwait 2\n' --level 3 --seed 5
done
# The options panel from the settings panel (four-colour suits switched on), and a level
# in play with four-colour suits: clubs green, diamonds blue.
for lang in en zh-CN; do
  suffix=$([ "$lang" = en ] && echo en || echo zh)
  shot "options-$suffix" "$lang" "${settle}tap settingBtn\nwait 8\ntap optionsBtn\nwait 12\ntap OptionsPanel/fourColour/btn\nwait 2\n" --bridge none
done
store game_four_colour-en opt_four_colour=1
shot game_four_colour-en en 'wait 466\n' --demo --level 3 --seed 1

# The statistics over the map (English) and over the title (simplified Chinese), on a
# history of real games: the first twelve levels played by the automatic player at a
# person's pace and recorded as the program records a player's (tools/history_fill); the
# panel shown on level 10, two steps back from the level played last.
fill="$(dirname "$program")/tools/history_fill/history_fill"
stats_steps='date 20270115\ntap statsBtn\nwait 15\ntap Statistics/main/prevBtn\nwait 5\ntap Statistics/main/prevBtn\nwait 10\n'
store stats-en first_open=1 login20270115=1 tipshow=1
"$fill" "$work/stats-en.db" 10 2027-01-15 >/dev/null
shot stats-en en "${map_start}${stats_steps}" --map
store stats-zh first_open=1 tipshow=1
"$fill" "$work/stats-zh.db" 10 2027-01-15 >/dev/null
shot stats-zh zh-CN "${settle}${stats_steps}" --bridge none
