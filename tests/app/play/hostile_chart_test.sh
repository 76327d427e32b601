#!/usr/bin/env bash
# Charts and touch scripts built to hurt: every one of them must be read or
# refused with a clear message, never crash, hang, print broken JSON or read
# a file the chart has no business reading. Each case builds its own input.
set -uo pipefail
bin="$1"
base="$2"  # a small chart of four taps
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
home="$dir/home"

# run NAME EXPECTED_EXIT ARGS...: output in $dir/NAME.out and .err
run() {
  local name="$1" want="$2"
  shift 2
  local extra=()
  [ "$1" = play ] && extra=(--data-dir "$home")
  timeout 60 "$bin" "$@" "${extra[@]}" >"$dir/$name.out" 2>"$dir/$name.err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit $got, wanted $want: $(head -c 400 "$dir/$name.err")"
}
has() { grep -qF -- "$3" "$dir/$1.$2" || fail "$1: no '$3' in $2: $(head -c 400 "$dir/$1.$2")"; }
lacks() { ! grep -qF -- "$3" "$dir/$1.$2" || fail "$1: '$3' in $2"; }
# A chart from the base one with one substitution (sed expression).
chart() { sed "$2" "$base" >"$dir/$1.json"; }

# A note a billion seconds in: the silent stand-in song must not be built as
# a buffer of that length, and a play that long is refused.
chart far 's/"JudgeTime": 1.0/"JudgeTime": 1e9/'
run far 1 play "$dir/far.json" --headless --auto --json
has far err "a play lasts at most 24 hours"

# A level that no JSON number can hold still gives valid JSON.
for level in '"NaN"' '"Infinity"' '"-Infinity"' '1e39'; do
  chart nd "s/\"NeregolDreamLevel\": 9.0/\"NeregolDreamLevel\": $level/"
  run nd 0 play "$dir/nd.json" --headless --auto --json
  has nd out '"nd": null'
  grep -qiE '(nan|inf)[,}]' "$dir/nd.out" && fail "nd $level: not JSON: $(cat "$dir/nd.out")"
done

# Nesting 100,000 deep is refused with its place, by both readers.
{
  printf '{"MainQv": {"x": '
  head -c 100000 /dev/zero | tr '\0' '['
} >"$dir/deep.json"
run deep_check 1 chart check "$dir/deep.json"
has deep_check err "deep.json:1:80: error: nested too deep"
run deep_play 1 play "$dir/deep.json" --headless --auto
has deep_play err "line 1, column 80: nested too deep"

# 16,000 bad note members are all reported, quickly: each is located from
# the one before it, not from the start of the text. Linear is judged against
# a quarter of the members timed the same way (a rescan per warning made it
# sixteen times slower), so a loaded or sanitized run cannot fail it on time.
bad_members() {  # count
  printf '{"MainQv": {"RelativeAudioPath": "a.ogg"}, "TrackQv": [{"NoteList": ['
  for ((i = 0; i < $1; i++)); do
    [ $i -gt 0 ] && printf ','
    printf '\n{"MasterNote": {"JudgeTime": "soon"}, "UnrealNotes": []}'
  done
  printf ']}]}\n'
}
best_ms() {  # name: sets best to the faster of two runs, in ms
  local t
  best=""
  for _ in 1 2; do
    t=$(date +%s%N)
    run "$1" 0 chart check "$dir/$1.json"
    t=$((($(date +%s%N) - t) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
}
bad_members 16000 >"$dir/bad_members.json"
bad_members 4000 >"$dir/bad_quarter.json"
best_ms bad_members
took=$best
best_ms bad_quarter
quarter=$best
[ "$(grep -c ': warning: "JudgeTime" should be a number' "$dir/bad_members.err")" -eq 16000 ] ||
  fail "bad_members: not every bad member was reported"
has bad_members err "bad_members.json:16001:30: warning"
[ "$took" -le $((8 * quarter + 200)) ] ||
  fail "bad_members: 16,000 members took $took ms, 4,000 took $quarter ms"

# One byte-order mark is taken by every reader, in every encoding; a second
# is refused by every reader.
printf '\xef\xbb\xbf' | cat - "$base" >"$dir/bom8.json"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$base"; } >"$dir/bom16.json"
printf '\xef\xbb\xbf\xef\xbb\xbf' | cat - "$base" >"$dir/bom2.json"
for c in bom8:0 bom16:0 bom2:1; do
  name="${c%:*}" want="${c#*:}"
  run "${name}_check" "$want" chart check "$dir/$name.json"
  run "${name}_play" "$want" play "$dir/$name.json" --headless --auto
done

# The chart's song path stays inside the chart's folder, symlinks
# included, and the warning tells nothing about what lies outside. A song
# named on the command line is the player's own choice.
mkdir -p "$dir/set" "$dir/outside"
printf 'not a song' >"$dir/outside/secret.ogg"
ln -s "$dir/outside/secret.ogg" "$dir/set/link.ogg"
ln -s "$dir/outside" "$dir/set/linked"
for path in /etc/passwd ../outside/secret.ogg link.ogg linked/secret.ogg \
  "sub/../../outside/secret.ogg"; do
  sed "s|\"no-such-song.ogg\"|\"$path\"|" "$base" >"$dir/set/escape.json"
  run escape 0 play "$dir/set/escape.json" --headless --auto
  has escape err "the chart's song path leads outside the chart's folder"
  lacks escape err "could not be decoded"
  lacks escape err "secret"
  lacks escape err "passwd"
done
cp "$dir/outside/secret.ogg" "$dir/set/inside.ogg"
sed 's|"no-such-song.ogg"|"inside.ogg"|' "$base" >"$dir/set/inside.json"
run inside 0 play "$dir/set/inside.json" --headless --auto
has inside err "the song '$dir/set/inside.ogg' could not be decoded"
run own_song 0 play "$dir/set/escape.json" --song "$dir/outside/secret.ogg" --headless --auto
has own_song err "the song '$dir/outside/secret.ogg' could not be decoded"

# Numbers a float cannot hold are written as something else: fmt says so,
# naming the member.
chart range 's/"JudgeTime": 1.0/"JudgeTime": 1e39/; s/"JudgeTime": 2.0/"JudgeTime": 1e-50/'
run range 0 chart fmt "$dir/range.json" -o "$dir/range_out.json"
has range err '"JudgeTime": 1e+39 is outside the range of a float and reads as Infinity'
has range err '"JudgeTime": 1e-50 is outside the range of a float and reads as 0'

# A finger that moves without having touched down is no tap.
printf '[{"t": 1.0, "finger": 0, "phase": "began", "x": 10, "y": 10},
 {"t": 1.0, "finger": 0, "phase": "ended", "x": 10, "y": 10},
 {"t": 2.0, "finger": 1, "phase": "moved", "x": 10, "y": 10}]' >"$dir/moved.json"
run moved 1 play "$base" --headless --input "$dir/moved.json"
has moved err 'event 2: finger 1 moved without a "began" before it'

[ "$failures" -eq 0 ] || { echo "hostile charts: $failures failure(s)"; exit 1; }
echo "hostile charts: ok"
