#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::Drawn(float* u0, float* v0, float* u1, float* v1) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return Rect(0, 0, 0, 0);
  Rect r = rt->GetScreenRect();
  *u0 = 0, *v0 = 0, *u1 = 1, *v1 = 1;
  if (sprite_) *u0 = sprite_->uMin(), *v0 = sprite_->vMin(), *u1 = sprite_->uMax(), *v1 = sprite_->vMax();
  if (preserveAspect_ && sprite_ && sprite_->rect().height > 0 && r.height > 0) {
    const float want = sprite_->rect().width / sprite_->rect().height;
    if (r.width / r.height > want) {
      const float w = r.height * want;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / want;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (type_ == Type::Filled) {
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
      const float w = r.width * f, du = (*u1 - *u0) * f;
      if (fillOrigin_ == 1) {
        r.x += r.width - w;
        *u0 = *u1 - du;
      } else {
        *u1 = *u0 + du;
      }
      r.width = w;
    } else {
      const float h = r.height * f, dv = (*v1 - *v0) * f;
      if (fillOrigin_ == 1) {
        r.y += r.height - h;
        *v0 = *v1 - dv;
      } else {
        *v1 = *v0 + dv;
      }
      r.height = h;
    }
  }
  return r;
}

Rect Image::DrawnScreenRect() const {
  float u0, v0, u1, v1;
  return Drawn(&u0, &v0, &u1, &v1);
}

void Image::Draw(SpriteBatch& batch, float alpha) {
  float u0, v0, u1, v1;
  const Rect r = Drawn(&u0, &v0, &u1, &v1);
  const Texture* texture = sprite_ ? sprite_->texture().get() : Texture::White().get();
  PushQuad(batch, texture, r, u0, v0, u1, v1, DrawColor(alpha));
}

}  // namespace qv
