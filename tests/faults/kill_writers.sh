#!/usr/bin/env bash
# Kills every atomic writer of the game with SIGKILL at random moments of its
# write, KILLS times each (200 unless given): chart fmt, the records store and
# the stored settings. A round whose writer finished before its kill does
# not count towards KILLS (chart fmt often does). After every kill the target must be the old file or
# the new one, whole; temporaries a killed writer left must be gone after the
# next write. Slow (a few minutes), so it runs by hand:
#   tests/faults/kill_writers.sh [BUILD_DIR] [KILLS]
set -uo pipefail
build="${1:-build/release}"
kills="${2:-200}"
qv="$build/app/quillverse"
writer="$build/tests/faults/fault_writer"
[ -x "$qv" ] && [ -x "$writer" ] || { echo "build $build first (./qv build)"; exit 2; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0

temporaries() { find "$dir" -maxdepth 1 -name "$1.tmp-*" | wc -l; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
pause() { sleep "$(printf '0.%03d' "$1")"; }

# Kills `command...` after a random delay below `window` ms; the outcome of
# each round is judged by `judge` (0: whole).
loop() {
  local name="$1" target="$2" window="$3" judge="$4"
  shift 4
  local torn=0 killed=0 finished=0 stale=0 rounds=0
  while [ "$killed" -lt "$kills" ] && [ "$rounds" -lt $((3 * kills)) ]; do
    rounds=$((rounds + 1))
    "$@" >/dev/null 2>&1 &
    local pid=$!
    pause $((RANDOM % window))
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$?" -eq 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
    $judge || torn=$((torn + 1))
    [ "$(temporaries "$target")" -gt 0 ] && stale=$((stale + 1))
  done
  # One more write, left to finish: it removes what the killed ones left.
  "$@" --once >/dev/null 2>&1 || "$@" >/dev/null 2>&1
  local left; left="$(temporaries "$target")"
  $judge || torn=$((torn + 1))
  echo "$name: $rounds runs, $killed killed mid-run, $finished finished first;" \
    "torn files: $torn; rounds leaving a temporary: $stale; temporaries after the next write: $left"
  [ "$torn" -eq 0 ] && [ "$left" -eq 0 ] && [ "$killed" -eq "$kills" ] || status=1
}

# chart fmt: a chart of 20,000 notes written over an older chart.
{
  printf '{"MainQv": {"RelativeAudioPath": "a.ogg"}, "TrackQv": [{"NoteList": ['
  for ((i = 0; i < 20000; i++)); do
    [ $i -gt 0 ] && printf ','
    printf '{"MasterNote": {"JudgeTime": %d.5, "TrackValue": %d}, "UnrealNotes": []}' "$i" $((i % 90))
  done
  printf ']}]}\n'
} >"$dir/big.json"
"$qv" chart new --audio old.ogg -o "$dir/old.json" >/dev/null
"$qv" chart fmt "$dir/big.json" -o "$dir/new.json"
cp "$dir/old.json" "$dir/out.json"
start="$(now_ms)"
"$qv" chart fmt "$dir/big.json" -o "$dir/scratch.json"
took=$(($(now_ms) - start))
chart_whole() { cmp -s "$dir/out.json" "$dir/old.json" || cmp -s "$dir/out.json" "$dir/new.json"; }
# Each round starts from the old chart, so a kill can land on either side of the rename.
fmt_round() { cp "$dir/old.json" "$dir/out.json.next" && mv "$dir/out.json.next" "$dir/out.json" &&
  exec "$qv" chart fmt "$dir/big.json" -o "$dir/out.json"; }
export -f fmt_round
export qv dir
loop "chart fmt" out.json $((took * 12 / 10 + 5)) chart_whole bash -c 'fmt_round'

records_whole() { "$writer" check records "$dir/data.json"; }
"$writer" records "$dir/data.json" --once
loop "records" data.json 300 records_whole "$writer" records "$dir/data.json"

settings_whole() { "$writer" check settings "$dir/prefs.json"; }
"$writer" settings "$dir/prefs.json" --once
loop "settings" prefs.json 300 settings_whole "$writer" settings "$dir/prefs.json"

exit $status
