#!/usr/bin/env bash
# Renders the screenshots shown in the README (docs/screenshots/) with the program itself:
# the title screen in English and in simplified Chinese, the settings panel open, the help
# dialog, the coin shop, a level in play and its pause panel. Each is drawn by the software renderer after a script has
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
# The game screen: the automatic player's level 3 of seed 1 caught mid-match (a selection,
# covered cards, score pops with their jewels), and the pause panel over a selection.
shot game-en en 'wait 466\n' --demo --level 3 --seed 1
shot game-zh zh-CN 'wait 466\n' --demo --level 3 --seed 1
pause='wait 30\nkey left\nkey left\nkey space\nwait 12\ntap pauseBtn\nwait 14\n'
shot pause-en en "$pause" --level 3 --seed 1
shot pause-zh zh-CN "$pause" --level 3 --seed 1
