#!/usr/bin/env bash
# The walk a returning player takes, through the real game on the headless
# clock with scripted input: entry -> main menu -> chapter select (dragging
# the carousel to the second chapter) -> level select (one tier up) -> a
# play that judges itself (--auto) -> result screen -> back to the level select. Checks the
# scene reached at each step and the records file at the end.
# usage: menus_walk_headless.sh QUILLVERSE WORKDIR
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
  scripted_click 3.0 $MAIN_PLAY
  # Drag a third of the screen to the left, 20 px a frame, then let go.
  echo '{"t":5.0,"button":0,"down":true,"x":900,"y":400},'
  for i in $(seq 1 16); do
    printf '{"t":%s,"x":%s,"y":400},\n' "$(awk "BEGIN{printf \"%.4f\", 5.0 + $i / 60}")" $((900 - 20 * i))
  done
  echo '{"t":5.4,"button":0,"down":false,"x":580,"y":400},'
  scripted_click 7.0 $CHAPTER_START
  scripted_click 9.0 $LEVEL_TIER
  scripted_click 10.0 $LEVEL_START
  # The song ends near 127 s and the result shows near 131 s; then Escape,
  # the result screen's back control.
  echo '{"t":137.0,"key":"Escape","down":true},'
  echo '{"t":137.1,"key":"Escape","down":false}'
  echo ']'
} >"$work/walk.json"

"$game" --headless --auto --size 1280x720 --frames 9000 --input "$work/walk.json" --data-dir "$data" \
  >"$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }

expected="Scenes/EntryScene
Scenes/MainScene
Scenes/ChapterSelectScene
Scenes/LevelSelectionScene
Scenes/GameplayScene
${QV_WALK_AFTER_PLAY:-Scenes/ResultScene
Scenes/LevelSelectionScene}"
got="$(scenes_reached "$work/log.txt")"
if [ "$got" != "$expected" ]; then
  echo "scenes reached:"; echo "$got"; echo "expected:"; echo "$expected"
  exit 1
fi
grep -q '"ChapterSelect_Last": "Chapter2"' "$data/prefs.json" || {
  echo "the carousel did not stop on the second chapter"; cat "$data/prefs.json"; exit 1; }
check_records "$data"
echo "walk: $(echo "$got" | tr '\n' ' ')"
