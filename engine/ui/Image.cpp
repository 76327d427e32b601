/*
 * Draws a sprite, or the white texture when there is none, into the screen rect of its transform.
 * Drawn works out the rect and UV range after aspect fitting and a horizontal or vertical fill,
 * and DrawnScreenRect returns the same rect without drawing. Draw passes the result to PushQuad,
 * or to DrawRadial for a partial radial fill, which fans triangles round the rect's centre. Fills
 * are taken from the aspect-fitted rect, so the order inside Drawn matters.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/SpriteBatch.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::Drawn(float* u0, float* v0, float* u1, float* v1) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return Rect(0, 0, 0, 0);
  Rect r = rt->GetScreenRect();
  *u0 = 0, *v0 = 0, *u1 = 1, *v1 = 1;
  if (sprite_)
    *u0 = sprite_->uMin(), *v0 = sprite_->vMin(), *u1 = sprite_->uMax(), *v1 = sprite_->vMax();
  // A 50 by 50 sprite in a 200 by 100 rect has want 1 against 2, so the width shrinks to 100 and x
  // moves by 50.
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
  // Rect and UVs are cut by the same fraction, so the sprite is cropped and not squashed: 0.25 of
  // a 200-wide rect draws 50 pixels with the first quarter of its u range. Origin 1 keeps the far
  // end instead.
  if (type_ == Type::Filled && fillMethod_ != FillMethod::Radial360) {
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

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // At 100 pixels per unit one sprite pixel is one unit of size; at 50 a 64-pixel width becomes
  // 128.
  const float scale = 100.0f / sprite_->pixelsPerUnit();
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect().width * scale);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect().height * scale);
}

Rect Image::DrawnScreenRect() const {
  float u0, v0, u1, v1;
  return Drawn(&u0, &v0, &u1, &v1);
}

void Image::DrawRadial(SpriteBatch& batch, const Rect& r, float u0, float v0, float u1, float v1,
                       const Color& c) const {
  if (fillAmount_ <= 0 || r.width <= 0 || r.height <= 0) return;
  constexpr float kTau = 6.28318530718f;
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Start directions with y up: bottom, right, top, left; the mask keeps the index within them.
  static const float kBase[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const float bx = kBase[fillOrigin_ & 3][0], by = kBase[fillOrigin_ & 3][1];
  // Clockwise on screen (y up) turns the bottom towards the left, as a clock hand from six to nine.
  const float sign = clockwise_ ? -1.0f : 1.0f;
  auto direction = [&](float a, float* dx, float* dy) {
    const float ca = std::cos(sign * a), sa = std::sin(sign * a);
    *dx = bx * ca - by * sa;
    *dy = bx * sa + by * ca;
  };
  auto sweepAngle = [&](float vx, float vy) {
    // Cross and dot product give the signed angle from the start direction, flipped for clockwise
    // and then wrapped so that it is not negative.
    float a = sign * std::atan2(bx * vy - by * vx, bx * vx + by * vy);
    return a < 0 ? a + kTau : a;
  };
  // Where the ray from the centre leaves the rect.
  auto edge = [&](float a, float* x, float* y) {
    float dx, dy;
    direction(a, &dx, &dy);
    // Distances to the side edges and to the top or bottom; the nearer is hit first. A ray almost
    // parallel to a pair gets a huge distance instead of a division by zero.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    *x = cx + dx * t;
    *y = cy + dy * t;
  };
  // Cut the sweep at the corners so every piece has one straight rect edge.
  float cuts[6];
  int n = 0;
  cuts[n++] = 0;
  float corners[4] = {sweepAngle(-hw, -hh), sweepAngle(hw, -hh), sweepAngle(hw, hh),
                      sweepAngle(-hw, hh)};
  std::sort(corners, corners + 4);
  const float end = fillAmount_ * kTau;
  // Sorted corners keep the cuts ascending. For half a square the end is 180 degrees, corners at
  // 45 and 135 fall inside, and three triangles result.
  for (float a : corners)
    if (a > 0 && a < end) cuts[n++] = a;
  cuts[n++] = end;

  const Texture* texture = sprite_ ? sprite_->texture().get() : Texture::White().get();
  const Material* material = Material::DefaultSprite().get();
  auto uv = [&](float x, float y, float* u, float* v) {
    *u = u0 + (u1 - u0) * (x - r.x) / r.width;
    *v = v0 + (v1 - v0) * (y - r.y) / r.height;
  };
  float cu, cv;
  uv(cx, cy, &cu, &cv);
  for (int i = 0; i + 1 < n; ++i) {
    float ax, ay, ex, ey, au, av, eu, ev;
    edge(cuts[i], &ax, &ay);
    edge(cuts[i + 1], &ex, &ey);
    uv(ax, ay, &au, &av);
    uv(ex, ey, &eu, &ev);
    // A triangle as a quad whose last corner repeats: the batch draws quads only.
    const SpriteVertex tri[4] = {
        {cx, cy, 0, cu, cv, c.r, c.g, c.b, c.a},
        {ax, ay, 0, au, av, c.r, c.g, c.b, c.a},
        {ex, ey, 0, eu, ev, c.r, c.g, c.b, c.a},
        {ex, ey, 0, eu, ev, c.r, c.g, c.b, c.a},
    };
    batch.Draw(texture, material, tri);
  }
}

void Image::Draw(SpriteBatch& batch, float alpha) {
  float u0, v0, u1, v1;
  const Rect r = Drawn(&u0, &v0, &u1, &v1);
  if (type_ == Type::Filled && fillMethod_ == FillMethod::Radial360) {
    if (fillAmount_ >= 1) {
      PushQuad(batch, sprite_ ? sprite_->texture().get() : Texture::White().get(), r, u0, v0, u1,
               v1, DrawColor(alpha));
      return;
    }
    const Color c = DrawColor(alpha);
    // DrawRadial does not test alpha itself, as PushQuad does.
    if (c.a > 0) DrawRadial(batch, r, u0, v0, u1, v1, c);
    return;
  }
  const Texture* texture = sprite_ ? sprite_->texture().get() : Texture::White().get();
  PushQuad(batch, texture, r, u0, v0, u1, v1, DrawColor(alpha));
}

}  // namespace qv
