#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/Texture.h"

namespace qv {

class Font;

enum class TextLineAlign { Left = 0, Center = 1, Right = 2 };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A string rasterised once into a white texture (tinted at draw time).
struct RenderedText {
  std::shared_ptr<Texture> texture;  // null for an empty string
  int width = 0;                     // pixels
  int height = 0;
};

// Rasterised strings shared by everyone who shows the same text in the same
// face, size and wrapping. Entries live as long as someone holds them, so a
// label that does not change never touches the rasteriser again.
class TextCache {
public:
  // `wrapWidth` in pixels, 0 = break only at newlines.
  static std::shared_ptr<const RenderedText> Get(Font& font, const std::string& text, int pixelSize,
                                                 int wrapWidth, TextLineAlign align,
                                                 FontStyle style = FontStyle::Normal);
  static size_t size();
  static void Clear();

  // The text with a newline wherever a line of `wrapWidth` pixels ends. Lines
  // end after a space or an ideographic space, and next to a CJK character
  // (which needs no space around it); a word longer than a line is cut
  // between its characters. The font's own wrapping only knows ASCII spaces,
  // so text spaced with U+3000 would otherwise be cut in the middle of words.
  static std::string BreakLines(Font& font, const std::string& text, int pixelSize, int wrapWidth,
                                FontStyle style = FontStyle::Normal);
};

}  // namespace qv
