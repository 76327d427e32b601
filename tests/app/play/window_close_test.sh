#!/usr/bin/env bash
# A chart file played in a window, closed part way through: the play says it
# did not end, reports the score and combo reached so far, exits with status 3,
# and the window goes promptly.
set -u
qv="$1" chart="$2" home="$3"
out="$(mktemp)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$qv" play "$chart" --auto --data-dir "$home" >"$out" 2>&1 &
pid=$!
sleep 7
start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid"
status=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
cat "$out"
echo "status $status, closed in $took ms"
grep -q "^ended: no" "$out" || { echo "FAIL: the play claims to have ended"; exit 1; }
grep -Eq "^score: [1-9][0-9]*$" "$out" || { echo "FAIL: no live score"; exit 1; }
grep -Eq "max combo: [1-9]" "$out" || { echo "FAIL: no live combo"; exit 1; }
grep -q "window was closed" "$out" || { echo "FAIL: no word of the window"; exit 1; }
[ "$status" -eq 3 ] || { echo "FAIL: status $status"; exit 1; }
[ "$took" -lt 1000 ] || { echo "FAIL: the window took $took ms to close"; exit 1; }
echo "ok: closed mid-play"
