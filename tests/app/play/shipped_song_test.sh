#!/usr/bin/env bash
# Every tier of one shipped song: `chart check` passes without a warning and a
# touch-free play with the song ends at 1,000,000.
# usage: shipped_song_test.sh QUILLVERSE SONG_FOLDER MUSIC_FOLDER HOME
set -u
qv="$1" folder="$2" music="$3" home="$4"
fail() { echo "FAIL: $*"; exit 1; }
shopt -s nullglob
charts=("$folder"/*.json)
[ ${#charts[@]} -ge 1 ] || fail "no charts in $folder"
for chart in "${charts[@]}"; do
  audio=$(grep -o '"RelativeAudioPath": "[^"]*"' "$chart" | head -1 | sed 's/.*: "\(.*\)"/\1/')
  [ -f "$music/$audio" ] || fail "$chart: no song $music/$audio"
  check=$("$qv" chart check "$chart" 2>&1) || fail "$chart: chart check failed: $check"
  grep -q "warning" <<<"$check" && fail "$chart: chart check warns: $check"
  out=$("$qv" play "$chart" --song "$music/$audio" --auto --headless --json --data-dir "$home" 2>&1) ||
    fail "$chart: play failed: $out"
  grep -q '"ended": true, "score": 1000000,' <<<"$out" || fail "$chart: $out"
  echo "ok: $chart"
done
