#!/usr/bin/env bash
# The headless walk again in a real window: an X server of our own (Xvfb),
# the game drawing into it, and real X pointer and key events from xdotool,
# so the SDL event path is walked too. A screenshot is taken at each screen.
# Exits 77 (skipped) only when the X server cannot start.
# usage: menus_walk_x11.sh QUILLVERSE WORKDIR [WIDTHxHEIGHT]
set -euo pipefail
game="$1"
work="$2"
size="${3:-1280x720}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/walk_common.sh"
set_layout "$size"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (./qv deps installs it)"; exit 1; }
done
mkdir -p "$work"
data="$work/data"
seed_data "$data"
log="$work/log.txt"
: >"$log"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/own_x_server.sh"
own_x_server "$size" "$work"

# ./qv test draws offscreen by default; this walk needs the X window.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --auto --size "$size" --data-dir "$data" >"$log" 2>&1 &
game_pid=$!

wait_scene() {  # name timeout-seconds
  local deadline=$((SECONDS + $2))
  until grep -q "^scene $1 " "$log"; do
    kill -0 "$game_pid" 2>/dev/null || { echo "the game stopped before $1"; cat "$log"; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "no $1 after $2 s"; tail -20 "$log"; exit 1; }
    sleep 0.2
  done
  sleep "${3:-1.5}"  # let the fade lift
}
click() { xdotool mousemove "$1" "$2" sleep 0.15 click 1; }
# Clicks until the scene appears: on a loaded machine the first click can come
# before the window takes pointer events. Each try waits longer than a fade.
click_until() {  # scene x y
  local try
  for try in 1 2 3 4 5; do
    click "$2" "$3"
    local deadline=$((SECONDS + 8))
    while [ $SECONDS -lt $deadline ]; do
      grep -q "^scene $1 " "$log" && { sleep 1.5; return 0; }
      sleep 0.2
    done
  done
  echo "no $1 after five clicks at $2 $3"; tail -20 "$log"; exit 1
}
shot() { import -window root "$work/$1.png"; }

wait_scene Scenes/EntryScene 30
shot entry
click_until Scenes/MainScene $ENTRY_TAP
shot main-menu
click_until Scenes/ChapterSelectScene $MAIN_PLAY
shot chapter-select
# A drag a third of the screen wide, in steps the game sees frame by frame.
read -r from to step y <<<"$DRAG"
xdotool mousemove "$from" "$y" mousedown 1
for x in $(seq $((from - step)) "-$step" "$to"); do xdotool mousemove "$x" "$y" sleep 0.02; done
xdotool mouseup 1
sleep 1.5
shot chapter-select-second
click_until Scenes/LevelSelectionScene $CHAPTER_START
# The level select keeps the tier in the stored settings: Illusion is 2.
# Each click waits for the stored tier to change before the next, so a slow
# write on a loaded machine cannot turn one step into two.
tier() { grep -o 'HistoryDiff\\":[0-9]*' "$data/prefs.json" 2>/dev/null | grep -o '[0-9]*$' || true; }
for try in 1 2 3 4 5 6 7 8; do
  [ "$(tier)" = 2 ] && break
  before="$(tier)"
  click $LEVEL_TIER
  deadline=$((SECONDS + 8))
  while [ "$(tier)" = "$before" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
done
[ "$(tier)" = 2 ] || { echo "the tier button did not reach Illusion (stored: $(tier))"; exit 1; }
shot level-select
click_until Scenes/GameplayScene $LEVEL_START
sleep 2.5
shot play
if [ -n "${QV_WALK_AFTER_PLAY+x}" ] && [ -z "$QV_WALK_AFTER_PLAY" ]; then exit 0; fi
wait_scene Scenes/ResultScene 200 2
shot result
xdotool key Escape
deadline=$((SECONDS + 30))
until [ "$(scenes_reached "$log" | tail -1)" = Scenes/LevelSelectionScene ] && \
      [ "$(scenes_reached "$log" | grep -c LevelSelection)" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || { echo "the result screen did not go back"; tail "$log"; exit 1; }
  sleep 0.2
done
sleep 1.5
shot level-select-after
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
grep -q '"ChapterSelect_Last": "Chapter2"' "$data/prefs.json" || {
  echo "the carousel did not stop on the second chapter"; exit 1; }
check_records "$data"
echo "walk: $(scenes_reached "$log" | tr '\n' ' ')"
