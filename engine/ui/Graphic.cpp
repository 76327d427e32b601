/*
 * Turns a rect, a UV range and a colour into one sprite-batch quad, and tests screen points
 * against the rect. Draw takes the screen rect from the rect transform, mixes colour, tint and
 * group alpha in DrawColor and hands the result to PushQuad. Without a rect transform the base
 * neither draws nor takes hits.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(&gameObject().transform());
}

Color Graphic::DrawColor(float alpha) const {
  return Color(color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
               color_.a * tint_.a * alpha);
}

void Graphic::PushQuad(SpriteBatch& batch, const Texture* texture, const Rect& r, float u0,
                       float v0, float u1, float v1, const Color& c) {
  // A null texture, an empty rect or zero alpha adds nothing to the batch.
  if (!texture || r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const SpriteVertex quad[4] = {
      {x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a},
      {x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a},
      {x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a},
      {x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a},
  };
  batch.Draw(texture, Material::DefaultSprite().get(), quad);
}

void Graphic::Draw(SpriteBatch& batch, float alpha) {
  if (const RectTransform* rt = rectTransform())
    PushQuad(batch, Texture::White().get(), rt->GetScreenRect(), 0, 0, 1, 1, DrawColor(alpha));
}

bool Graphic::Raycast(const Vector2& screen) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace qv
