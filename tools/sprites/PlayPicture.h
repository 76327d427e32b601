#pragma once
#include <string>

#include "tools/sprites/Painter.h"

namespace qvtools {

// The pictures of the play itself: notes, bond bodies, hit bursts, the stage
// backgrounds and the judgement arc. Notes stay bold and simple (the player
// reads them in flight), with the same soft light and gloss as the menus.
class PlayPicture {
public:
  // kind: Tap, Flick, Slick, Hold, Drag or Select. Shapes differ as much as
  // colours, so a colour-blind player still tells them apart; the multiple
  // form (notes sharing a time) wears a gold halo.
  static Painter Note(const std::string& kind, bool multiple);
  static Painter Bond(bool hold, bool multiple);
  // theme: Light, Dark or SparkLight; frame 0..kHitFrames-1 of the burst.
  static constexpr int kHitFrames = 8;
  static Painter Hit(const std::string& theme, int frame);
  // A quiet stage for a theme, kept low in contrast so notes read on it.
  static Painter Stage(const std::string& theme, int width, int height, bool flipped);
  static Painter DarkTriangle();
  static Painter JudgementArc();
};

}  // namespace qvtools
