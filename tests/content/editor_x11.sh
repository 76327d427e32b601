#!/usr/bin/env bash
# The editor in a real window: an X server of our own (Xvfb), the editor
# drawing into it and real X pointer, wheel and key events from xdotool, so
# the SDL event path carries the clicks, Ctrl chords and the wheel too.
# Exits 77 (skipped) only when no X server can start.
# usage: editor_x11.sh QUILLVERSE WORKDIR ASSETS
set -euo pipefail
game="$1"
work="$2"
assets="$3"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (./qv deps installs it)"; exit 1; }
done
rm -rf "$work"
set_dir="$work/data/StreamingAssets/QVO/Sketch"
mkdir -p "$set_dir"
cp "$assets/StreamingAssets/QVO/Demo/Demo.ogg" "$set_dir/Sketch.ogg"
"$game" chart new --audio Sketch.ogg -o "$set_dir/Sketch.json" >/dev/null  # 60 beats a minute
log="$work/log.txt"

. "$(dirname "${BASH_SOURCE[0]}")/../support/own_x_server.sh"
own_x_server 1280x720 "$work"

# A window on our X server, whatever driver the test run chose for the others.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" edit Sketch --data-dir "$work/data" >"$log" 2>&1 &
game_pid=$!
wait_log() {  # text timeout-seconds
  local deadline=$((SECONDS + $2))
  until grep -qF "$1" "$log"; do
    kill -0 "$game_pid" 2>/dev/null || { echo "the editor stopped before: $1"; cat "$log"; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "never logged: $1"; tail -20 "$log"; exit 1; }
    sleep 0.2
  done
}
wait_log "editor: Click the board" 30
# The window has to be up and taking events before the first click.
shown=""
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name "." >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || { echo "no editor window on $DISPLAY"; exit 1; }
sleep 1.5

# Screen points of a chart time and position on a first visit (top-left
# origin, as X counts): 72 pixels a unit, 4 units a second, 20 positions a unit.
at() { awk -v t="$1" -v v="$2" 'BEGIN { printf "%d %d", 640 + 72 * v * 0.05, 360 - 72 * (4 * t - 3.5) }'; }
click() { xdotool mousemove $1 $2 sleep 0.15 click 1 sleep 0.3; }

click $(at 0.5 -50)
wait_log "editor: Placed a Tap at 0.500 s, position -50." 10
click $(at 1.0 25)
wait_log "editor: Placed a Tap at 1.000 s, position 25." 10
xdotool key ctrl+z sleep 0.3
wait_log "editor: Undone." 10
xdotool key ctrl+y sleep 0.3
wait_log "editor: Redone." 10
# Two wheel notches up: the song moves on two grid steps (0.25 s each at 60 beats a minute).
xdotool mousemove $(at 1.5 0) sleep 0.2 click 4 sleep 0.1 click 4 sleep 0.4
import -window root "$work/editor.png"
xdotool key ctrl+s sleep 0.5
wait_log "editor: Saved " 10
xdotool key Escape
wait_log "chart sets: " 10
import -window root "$work/list.png"

report=$("$game" chart check "$set_dir/Sketch.json")
echo "$report"
grep -q "notes: 2 (Tap 2" <<<"$report" || { echo "the saved chart does not hold the two notes"; exit 1; }
grep -q '"JudgeTime": 0.5' "$set_dir/Sketch.json" || { echo "no note at 0.5 s"; exit 1; }
grep -q '"JudgeTime": 1.0' "$set_dir/Sketch.json" || { echo "no note at 1 s"; exit 1; }
[ ! -e "$set_dir/Sketch.json.autosave" ] || { echo "a crash copy was left after saving"; exit 1; }
# The view is kept with the save: two notches moved it up with the song by 2 units.
view="$work/data/StreamingAssets/EditorView/Sketch/Movement.json"
grep -q '"y":5.5' "$view" || { echo "the wheel did not seek two steps: $(cat "$view")"; exit 1; }
echo "editor walked in a real window"
