/*
 * Draws a string as one textured quad. Draw picks a raster size from the canvas scale, fetches a
 * new raster from TextCache only when an input differs from those of the last fetch, then
 * stretches and aligns it in the screen rect. A changed property therefore takes effect at the
 * next Draw.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv {

Font* Text::ResolvedFont() const { return font_ ? font_.get() : Font::Default().get(); }

// Measured at the plain font size, without canvas scale or wrapping; no font, an empty string or a
// failed measure gives 0.
float Text::preferredWidth() const {
  Font* font = ResolvedFont();
  int w = 0, h = 0;
  if (!font || text_.empty() || !font->Measure(text_, fontSize_, &w, &h)) return 0;
  return static_cast<float>(w);
}

void Text::Draw(SpriteBatch& batch, float alpha) {
  const RectTransform* rt = rectTransform();
  Font* font = ResolvedFont();
  if (!rt || !font) return;
  const Canvas* canvas = rt->rootCanvas();
  // Rasterise at the canvas scale only: a scale animation stretches the one
  // texture instead of rasterising a new size every frame.
  const float canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * canvasScale)));
  Vector2 origin, scale;
  rt->GetScreenTransform(&origin, &scale);
  const Rect box = rt->GetScreenRect();
  // The raster already contains the canvas scale, so only the rest is applied: screen scale 3 on
  // canvas scale 2 stretches by 1.5.
  const float stretchX = canvasScale > 0 ? std::fabs(scale.x) / canvasScale : 1.0f;
  const float stretchY = canvasScale > 0 ? std::fabs(scale.y) / canvasScale : 1.0f;
  // Anchors are numbered row by row in threes: LowerCenter is 7, so column 1, row 2.
  const int col = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  // The wrap width is in raster pixels, before stretching: a box 300 wide stretched by 1.5 wraps
  // at 200. Overflow passes 0.
  const int wrap =
      wrap_ == HorizontalWrapMode::Wrap
          ? std::max(1, static_cast<int>(std::floor(box.width / (stretchX > 0 ? stretchX : 1.0f))))
          : 0;

  if (!rendered_ || renderedFont_ != font->id() || renderedSize_ != pixelSize ||
      renderedWrap_ != wrap || renderedAlign_ != alignment_ || renderedStyle_ != style_ ||
      renderedText_ != text_) {
    rendered_ =
        TextCache::Get(*font, text_, pixelSize, wrap, static_cast<TextLineAlign>(col), style_);
    renderedStyle_ = style_;
    renderedText_ = text_;
    renderedFont_ = font->id();
    renderedSize_ = pixelSize;
    renderedWrap_ = wrap;
    renderedAlign_ = alignment_;
  }
  if (!rendered_->texture) {
    drawn_ = Rect(box.x, box.y, 0, 0);
    return;
  }
  const float w = rendered_->width * stretchX, h = rendered_->height * stretchY;
  // Screen y grows upward, so the top row needs the box height added.
  float x = box.x, y = box.y + box.height - h;  // upper left
  if (col == 1) x = box.x + (box.width - w) * 0.5f;
  if (col == 2) x = box.x + box.width - w;
  if (row == 1) y = box.y + (box.height - h) * 0.5f;
  if (row == 2) y = box.y;
  // Whole pixels keep glyph edges crisp when nothing is stretched.
  if (stretchX == 1.0f && stretchY == 1.0f) {
    x = std::round(x);
    y = std::round(y);
  }
  drawn_ = Rect(x, y, w, h);
  PushQuad(batch, rendered_->texture.get(), drawn_, 0, 0, 1, 1, DrawColor(alpha));
}

}  // namespace qv
