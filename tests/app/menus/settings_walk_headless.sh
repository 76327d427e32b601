#!/usr/bin/env bash
# The other half of the menus through the real game on the headless clock:
# entry -> main menu -> Characters -> the fourth card -> choose as partner ->
# back to the cards -> back to the main menu -> Settings -> Calibrate -> 20
# taps of Space on the clicks -> Apply -> back to the settings -> back to the
# main menu. Checks the scenes reached in order and what the preferences
# keep at the end: the partner and a measured music offset.
# usage: settings_walk_headless.sh QUILLVERSE WORKDIR
set -euo pipefail
game="$1"
work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/walk_common.sh"

data="$work/data"
seed_data "$data"
mkdir -p "$work"

{
  echo '['
  scripted_click 0.5 $ENTRY_TAP
  scripted_click 4.0 244 460   # main menu: Characters
  scripted_click 7.0 980 350   # the fourth card
  scripted_click 10.0 640 651  # Choose as partner
  scripted_key 10.5 Escape     # back to the cards
  scripted_key 13.0 Escape     # back to the main menu
  scripted_click 16.0 244 550  # main menu: Settings
  scripted_click 19.0 983 455  # audio tab: Calibrate
  for k in $(seq 0 19); do scripted_key "$(awk "BEGIN{print 22.0 + 0.6 * $k}")" Space; done
  scripted_click 35.0 640 637  # Apply
  scripted_key 36.0 Escape     # back to the settings
  scripted_key 39.0 Escape
  echo '{"t":42.0,"x":1,"y":1}'
  echo ']'
} >"$work/walk.json"

"$game" --headless --size 1280x720 --frames 2700 --input "$work/walk.json" --data-dir "$data" \
  >"$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }

expected="Scenes/EntryScene
Scenes/MainScene
Scenes/CharaSelectScene
Scenes/CharaShowScene
Scenes/CharaSelectScene
Scenes/MainScene
Scenes/SettingsScene
Scenes/OffsetScene
Scenes/SettingsScene
Scenes/MainScene"
got="$(scenes_reached "$work/log.txt")"
if [ "$got" != "$expected" ]; then
  echo "scenes reached:"; echo "$got"; echo "expected:"; echo "$expected"
  exit 1
fi
grep -q 'Partner\\":3' "$data/prefs.json" || {
  echo "the fourth character is not the partner:"; cat "$data/prefs.json"; exit 1; }
offset="$(sed -n 's/.*MusicOffset\\":\([-0-9.e]*\).*/\1/p' "$data/prefs.json")"
awk "BEGIN{exit !($offset != 0 && $offset > -300 && $offset < 300)}" || {
  echo "no measured music offset stored:"; cat "$data/prefs.json"; exit 1; }
grep -q "Music offset set to" "$work/log.txt" || { echo "Apply did not say what it stored"; exit 1; }
echo "walk: $(echo "$got" | tr '\n' ' '); offset $offset ms"
