#!/usr/bin/env bash
# Redraws the menu pictures in docs/ (entry, main menu, chapter select, map,
# level select, each at 16:9 and 4:3). Screens that open on their own
# are drawn offscreen; the level select is only reached through the chapter
# select, so its pictures come from the window walk (Xvfb + xdotool).
# usage: tools/menu_screenshots.sh [BUILD_DIR]   (after ./qv build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release}/app/quillverse"
out="$root/docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$root/tests/app/menus/walk_common.sh"
mkdir -p "$out"

for size in 1280x720 1024x768; do
  suffix=$([ "$size" = 1280x720 ] && echo "" || echo -4x3)
  for scene in Entry Main ChapterSelect Map; do
    name=$(echo "$scene" | sed 's/\([a-z]\)\([A-Z]\)/\1-\2/g' | tr A-Z a-z)
    [ "$scene" = Main ] && name=main-menu
    seed_data "$work/data"
    # Enough frames for the entry screen's black sheet to lift.
    SDL_AUDIODRIVER=dummy "$game" --scene "Scenes/${scene}Scene" --frames 1200 --size "$size" \
      --screenshot "$out/$name$suffix.png" --data-dir "$work/data" >/dev/null 2>&1
  done
  QV_WALK_AFTER_PLAY="" bash "$root/tests/app/menus/menus_walk_x11.sh" "$game" "$work/walk" "$size" \
    >/dev/null
  cp "$work/walk/level-select.png" "$out/level-select$suffix.png"
done
ls -l "$out"/*.png
