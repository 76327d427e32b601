#!/usr/bin/env bash
# A chart file played in a real window, closed part way through: the window
# goes at once (within 0.2 s), before the play's report is put together, and
# the play says it did not end. The close comes as SIGTERM, which SDL hands
# the game as the same quit event a click on the window's close box makes.
# Exits 77 (skipped) only when the X server cannot start.
# usage: window_close_x11.sh QUILLVERSE CHART WORKDIR
set -uo pipefail
game="$1" chart="$2" work="$3"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (./qv deps installs it)"; exit 1; }
done
mkdir -p "$work"
log="$work/log.txt"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/own_x_server.sh"
own_x_server 1280x720 "$work"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" play "$chart" --auto --data-dir "$work/home" \
  >"$log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 1 200); do
  window="$(xdotool search --onlyvisible --name "Quill" 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window showed"; cat "$log"; exit 1; }
sleep 6  # into the song

start=$(date +%s%N)
kill -TERM "$game_pid"
gone=""
while kill -0 "$game_pid" 2>/dev/null; do
  if [ -z "$gone" ] && [ -z "$(xdotool search --onlyvisible --name "Quill" 2>/dev/null)" ]; then
    gone=$(( ($(date +%s%N) - start) / 1000000 ))
  fi
  sleep 0.005
done
wait "$game_pid"
status=$?
game_pid=""
ended=$(( ($(date +%s%N) - start) / 1000000 ))
[ -n "$gone" ] || gone=$ended
cat "$log"
echo "status $status, window gone in $gone ms, process ended in $ended ms"
grep -q "^ended: no" "$log" || { echo "FAIL: the play claims to have ended"; exit 1; }
[ "$status" -eq 3 ] || { echo "FAIL: status $status"; exit 1; }
[ "$gone" -le 200 ] || { echo "FAIL: the window stayed $gone ms after the close"; exit 1; }
echo "ok: the window went at once"
