#!/usr/bin/env bash
# Redraws the pictures of the settings, offset and character screens in docs/.
# The settings tabs and the character cards open on their own and are drawn
# offscreen at 16:9 and 4:3 (the stored settings pick the tab). The character
# page needs a card pressed and the offset screen needs taps, so those two are
# taken in a window of an X server of our own, driven by xdotool.
# usage: tools/settings_screenshots.sh [BUILD_DIR]   (after ./qv build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release}/app/quillverse"
out="$root/docs"
work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

# A player's stored settings with the settings screen's tab $2.
seed() {
  mkdir -p "$1"
  printf '{"Global_Settings":"{\\"NowWhichSettings\\":%d,\\"PlayerName\\":\\"Mira\\",\\"MusicOffset\\":30.0,\\"TouchOffset\\":0.0,\\"MainVolume\\":0.8,\\"MusicVolume\\":0.7,\\"HitSoundVolume\\":0.55,\\"UISoundVolume\\":0.4,\\"ThreeDSound\\":false,\\"GlobalNoteSpeed\\":1.5,\\"HitFxSize\\":1.2,\\"DSPBufferSize\\":512,\\"Lighting\\":0.75,\\"Mask\\":0.1,\\"FirstPlay\\":false,\\"IsTest\\":0,\\"JudgeAngle\\":28,\\"JudgeLine\\":180,\\"HistoryChapter\\":0,\\"HistoryChart\\":0,\\"HistoryDiff\\":1,\\"Partner\\":2}"}\n' "$2" >"$1/prefs.json"
}
shot() {  # scene data size file
  "$game" --scene "$1" --data-dir "$2" --size "$3" --frames 20 --screenshot "$out/$4" >/dev/null 2>&1
}
tabs=(audio gameplay others)
for t in 0 1 2; do seed "$work/d$t" "$t"; done
for t in 0 1 2; do shot Scenes/SettingsScene "$work/d$t" 1280x720 "settings-${tabs[$t]}.png"; done
shot Scenes/SettingsScene "$work/d1" 1024x768 settings-gameplay-4x3.png
shot Scenes/CharaSelectScene "$work/d0" 1280x720 characters.png
shot Scenes/CharaSelectScene "$work/d0" 1024x768 characters-4x3.png

for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: window pictures not redrawn"; exit 0; }
done
# One X server a screen shape: the character page and the offset screen are
# drawn at 16:9 and at 4:3.
xserver() {  # WIDTHxHEIGHT
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  local n
  for n in $(seq $((20 + $$ % 200)) 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    kill -0 "$xvfb_pid" 2>/dev/null || { xvfb_pid=""; continue; }
    export DISPLAY=":$n"
    return 0
  done
  echo "no X server"; exit 1
}
window() {  # scene size [seconds to wait]
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  # The null output runs on the frame clock, so the clicks keep time with the taps.
  QV_AUDIO=null "$game" --scene "$1" --size "$2" --data-dir "$work/d0" >"$work/game.txt" 2>&1 &
  game_pid=$!
  sleep "${3:-3}"
}
for size in 1280x720 1024x768; do
  suffix=$([ "$size" = 1280x720 ] && echo "" || echo -4x3)
  xserver "$size"
  window Scenes/CharaSelectScene "$size"
  # The third card, a little right of the middle on both shapes.
  xdotool mousemove $(( ${size%x*} * 750 / 1280 )) $(( ${size#*x} * 350 / 720 )) click 1
  sleep 2.5
  import -window root "$out/character-show$suffix.png"

  window Scenes/OffsetScene "$size" 0
  # Space once per click, about a second after the screen opens (the click
  # track's lead-in) and every 0.6 s after, with a hand's few milliseconds of
  # jitter; where the taps fall against the clicks depends on how fast the
  # screen came up, so the median is whatever this run gives.
  python3 - "$work/game.txt" <<'PY'
import random, subprocess, sys, time
random.seed(11)
log = sys.argv[1]
for _ in range(2000):
    if "at frame 1" in open(log, errors="replace").read():
        break
    time.sleep(0.005)
t0 = time.time() + 1.0 + 0.03
for k in range(1, 23):
    while time.time() < t0 + k * 0.6 + random.gauss(0, 0.012):
        time.sleep(0.0005)
    subprocess.run(["xdotool", "key", "space"])
PY
  import -window root "$out/offset$suffix.png"
done
ls -l "$out"/settings-*.png "$out"/characters*.png "$out"/character-show*.png "$out"/offset*.png
