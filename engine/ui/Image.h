#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace qv {

// A sprite (or plain colour without one) stretched over its rect. Filled
// images show only `fillAmount` of the rect and of the sprite, from the fill
// origin, as progress bars do.
class Image : public Graphic {
public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 = from the left, 1 = from the right; vertical: 0 = from the bottom, 1 = from the
  // top.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  // Radial: where the sweep starts, going round clockwise unless told otherwise.
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool value) { clockwise_ = value; }
  // Keep the sprite's proportions inside the rect (letterboxed, centred).
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  // Sizes the rect to the sprite's pixels (a sprite at 100 pixels per unit
  // shows one canvas unit per pixel).
  void SetNativeSize();

  // The part of the screen the image covers now (for a radial fill, the
  // whole rect it sweeps over).
  Rect DrawnScreenRect() const;

  void Draw(SpriteBatch& batch, float alpha) override;

private:
  Rect Drawn(float* u0, float* v0, float* u1, float* v1) const;
  void DrawRadial(SpriteBatch& batch, const Rect& r, float u0, float v0, float u1, float v1,
                  const Color& c) const;
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
  bool clockwise_ = true;
};

}  // namespace qv
