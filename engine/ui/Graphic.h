#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace qv {

class RectTransform;
class SpriteBatch;
class Texture;

// Something drawn in a canvas over its rect transform. The base draws its
// rect filled with its colour.
class Graphic : public Behaviour {
public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Whether pointers can hit it.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // Multiplied into the colour; widgets use it for their state colours so the
  // colour an author set is never overwritten.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  // Null when the object was not made with a rect transform.
  RectTransform* rectTransform() const;

  // `alpha` is what the canvas groups above it multiply in.
  virtual void Draw(SpriteBatch& batch, float alpha);
  virtual bool Raycast(const Vector2& screen) const;

protected:
  Color DrawColor(float alpha) const;
  static void PushQuad(SpriteBatch& batch, const Texture* texture, const Rect& screen, float u0,
                       float v0, float u1, float v1, const Color& color);

private:
  Color color_ = Color(1, 1, 1, 1);
  Color tint_ = Color(1, 1, 1, 1);
  bool raycastTarget_ = true;
};

}  // namespace qv
