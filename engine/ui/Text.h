#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"

namespace qv {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A string drawn in its rect. The string is rasterised at the canvas's pixel
// scale and kept; nothing is rasterised again until the text, size, font or
// wrapping width changes.
class Text : public Graphic {
public:
  enum class HorizontalWrapMode { Wrap, Overflow };

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  // Null means the system font (which covers Chinese).
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  FontStyle fontStyle() const { return style_; }
  void SetFontStyle(FontStyle style) { style_ = style; }
  HorizontalWrapMode horizontalOverflow() const { return wrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { wrap_ = mode; }

  // Width in canvas units the string needs on one line.
  float preferredWidth() const;
  // The rasterised string as last drawn (null before the first draw).
  const std::shared_ptr<const RenderedText>& rendered() const { return rendered_; }
  // Where the glyphs were last drawn, in screen pixels.
  const Rect& drawnScreenRect() const { return drawn_; }

  void Draw(SpriteBatch& batch, float alpha) override;

private:
  Font* ResolvedFont() const;
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  std::shared_ptr<Font> font_;
  HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
  FontStyle style_ = FontStyle::Normal;

  std::shared_ptr<const RenderedText> rendered_;
  std::string renderedText_;
  unsigned long long renderedFont_ = 0;
  int renderedSize_ = 0, renderedWrap_ = 0;
  TextAnchor renderedAlign_ = TextAnchor::UpperLeft;
  FontStyle renderedStyle_ = FontStyle::Normal;
  Rect drawn_;
};

}  // namespace qv
