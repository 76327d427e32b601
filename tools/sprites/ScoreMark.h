#pragma once
#include "tools/sprites/Painter.h"

namespace qvtools {

// The six grades a score earns, lowest (0) to highest (5). Each is a letter
// on an emblem; the emblems grow richer with the grade (plain stone, bronze,
// silver, gold with rays, rose with quill wings, a prismatic crystal), so a
// player reads the grade from the shape and colour before the letter.
class ScoreMark {
public:
  static constexpr int kCount = 6;
  static constexpr char kLetters[kCount + 1] = "DCBASV";
  static Painter Draw(int mark, int size);
  // The letter alone as a stroked path, centred on `c`, `height` tall.
  static void LetterPath(const Painter& p, char letter, Pt c, float height);
};

}  // namespace qvtools
