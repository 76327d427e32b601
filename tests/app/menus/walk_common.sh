# Shared by the two menu walks: where the controls are on a 1280x720 window
# (pixels from the top-left, as X and xdotool count them) and the data folder
# a walk starts from.

# A returning player who has seen the tutorial. The game runs with --auto, so
# the play judges every note itself and the walk needs no timed taps.
seed_data() {
  local dir="$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cat >"$dir/prefs.json" <<'JSON'
{"Global_Settings":"{\"NowWhichSettings\":0,\"PlayerName\":\"Walker\",\"MusicOffset\":0.0,\"TouchOffset\":0.0,\"MainVolume\":1.0,\"MusicVolume\":1.0,\"HitSoundVolume\":1.0,\"UISoundVolume\":1.0,\"ThreeDSound\":false,\"GlobalNoteSpeed\":1.0,\"HitFxSize\":1.0,\"DSPBufferSize\":0,\"Lighting\":1.0,\"Mask\":0.1,\"FirstPlay\":false,\"IsTest\":0,\"JudgeAngle\":28,\"JudgeLine\":180,\"HistoryChapter\":0,\"HistoryChart\":0,\"HistoryDiff\":1,\"Partner\":0}"}
JSON
}

# Control centres, top-left origin, and the carousel drag (from, to, step),
# for the two screen shapes the menus are laid out for.
set_layout() {
  case "$1" in
    1280x720)
      ENTRY_TAP="640 360" MAIN_PLAY="244 350" CHAPTER_START="520 647"
      LEVEL_TIER="798 636" LEVEL_START="1082 636" DRAG="900 580 20 400" ;;
    1024x768)  # the canvas keeps its width: 0.8 pixels a unit, 960 units tall
      ENTRY_TAP="512 384" MAIN_PLAY="195 376" CHAPTER_START="416 710"
      LEVEL_TIER="638 701" LEVEL_START="866 701" DRAG="720 464 16 400" ;;
    *) echo "no layout for $1"; return 1 ;;
  esac
}
set_layout 1280x720

# The scenes the game logged reaching, one a line, in order.
scenes_reached() {
  sed -n 's/^scene \(Scenes\/[A-Za-z]*\) at frame.*/\1/p' "$1"
}

# The records the walk must leave: the song played, at the tier chosen, with
# a judge list.
check_records() {
  local file="$1/StreamingAssets/data.json"
  [ -s "$file" ] || { echo "no records file at $file"; return 1; }
  # A clean self-judged play: every judgement is the automatic 41 ms.
  grep -q '"Salt Letters":{[^}]*"Illusion":\[41,41' "$file" || {
    echo "the records do not hold Salt Letters at Illusion:"; cat "$file"; return 1; }
  grep -q '"Best20NDV":{"Salt Letters":{"Item1":2,' "$file" || {
    echo "the rating list does not hold the play at Illusion:"; cat "$file"; return 1; }
}

# Scripted input events for the headless walks, one JSON line each (with a
# trailing comma). Scripted input counts pixels from the bottom left of a
# 720-pixel-high screen; these take top-left ones, as the layouts above.
scripted_click() {  # time x y
  local t="$1" x="$2" y=$((720 - $3))
  printf '{"t":%s,"button":0,"down":true,"x":%s,"y":%s},\n' "$t" "$x" "$y"
  printf '{"t":%s,"button":0,"down":false,"x":%s,"y":%s},\n' "$(awk "BEGIN{print $t + 0.05}")" "$x" "$y"
}
scripted_key() {  # time name
  printf '{"t":%s,"key":"%s","down":true},\n' "$1" "$2"
  printf '{"t":%s,"key":"%s","down":false},\n' "$(awk "BEGIN{print $1 + 0.05}")" "$2"
}
