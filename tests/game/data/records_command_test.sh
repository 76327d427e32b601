#!/usr/bin/env bash
# End-to-end check of `quillverse records`: what it prints, and that it only
# ever reads the records file.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$dir/StreamingAssets"
records="$dir/StreamingAssets/data.json"
printf '%s' '{"Charts":{"Inkfall":{"Ruin":[10,100,10,10],"Twist":[]}},"Best20NDV":{"Inkfall":{"Item1":8,"Item2":9.5}}}' >"$records"
before="$(cat "$records")"

out="$("$bin" records --data-dir "$dir")" || fail "plain listing exited non-zero"
grep -qF "  Inkfall  Ruin  770833  mark 0" <<<"$out" || fail "best missing: $out"
grep -qF "NDV 0.47" <<<"$out" || fail "overall rating missing: $out"
grep -qF "  1. Inkfall  Ruin  9.50" <<<"$out" || fail "rating list missing: $out"

json="$("$bin" records --json --data-dir "$dir")" || fail "json listing exited non-zero"
grep -qF '"score":770833' <<<"$json" || fail "json score missing: $json"
grep -qF '"NDV":0.475' <<<"$json" || fail "json rating missing: $json"
[ "$(cat "$records")" = "$before" ] || fail "listing changed the records file"

printf '%s' '{"Charts":' >"$records"
if "$bin" records --data-dir "$dir" >/dev/null 2>"$dir/err"; then fail "a broken file was reported as fine"; fi
grep -qF "unreadable" "$dir/err" || fail "no reason given: $(cat "$dir/err")"
[ "$(cat "$records")" = '{"Charts":' ] || fail "the broken file was touched"
ls "$dir/StreamingAssets" | grep -q bad && fail "the listing moved the file aside"

rm "$records"
out="$("$bin" records --data-dir "$dir")" || fail "missing file is not an error"
grep -qF "(none yet)" <<<"$out" || fail "empty listing: $out"
[ ! -e "$records" ] || fail "listing created a records file"

set +e
"$bin" records --bogus >/dev/null 2>&1
[ $? -eq 2 ] || fail "unknown argument not refused"
"$bin" records --data-dir >/dev/null 2>&1
[ $? -eq 2 ] || fail "--data-dir without a folder not refused"

# A records file that is there but cannot be read is an error, never an
# empty store.
rm -f "$records"
mkdir "$records"
if "$bin" records --data-dir "$dir" >"$dir/out" 2>"$dir/err"; then
  fail "a folder in place of the records was listed as an empty store: $(cat "$dir/out")"
fi
grep -qF "unreadable" "$dir/err" || fail "no reason given for the folder: $(cat "$dir/err")"
rmdir "$records"

# Listing leaves the data folder exactly as it was: no log, no first-start
# copies, nothing created.
fresh="$dir/fresh"
mkdir "$fresh"
"$bin" records --data-dir "$fresh" >/dev/null || fail "listing an empty data folder failed"
[ -z "$(ls -A "$fresh")" ] || fail "listing wrote into the data folder: $(ls -A "$fresh")"
echo "records command: ok"
