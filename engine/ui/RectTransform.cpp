/*
 * Resolves anchors, pivot and size into local rects and screen pixels. Nothing is cached: each
 * query recurses through the parent RectTransforms up to the root, which takes the screen size
 * divided by its canvas scale. Sizes come from rect() and ParentSize() calling each other up the
 * chain, while GetScreenTransform() accumulates position and scale on the way back down. The
 * screen rect, hit test and point conversion are all built on that transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace qv {
namespace {
// A root lays out inside the screen at the canvas's scale.
float RootScale(const RectTransform& root) {
  const Canvas* canvas = root.gameObject().GetComponent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}
// Null when there is no parent or it is a plain Transform; the callers then treat this rect as a
// root laid out in the screen.
const RectTransform* RectParent(const RectTransform& t) {
  return dynamic_cast<const RectTransform*>(t.parent());
}
}  // namespace

Vector2 RectTransform::ParentSize() const {
  if (const RectTransform* p = RectParent(*this)) {
    const Rect r = p->rect();
    return Vector2(r.width, r.height);
  }
  // A 1920 pixel wide screen at scale 2 gives 960 canvas units.
  const float s = RootScale(*this);
  return Vector2(Screen::width() / s, Screen::height() / s);
}

// Stretched anchors take their share of the parent and sizeDelta corrects it: in a 200 wide
// parent, anchors 0 to 1 with sizeDelta -20 give 180. With pivot 0.5 the rect then starts at x =
// -90.
Rect RectTransform::rect() const {
  const Vector2 ps = ParentSize();
  const float w = ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

// Solves the formula in rect() for sizeDelta, so the result holds for the parent's present size;
// with stretched anchors, a later parent resize changes the rect again.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 ps = ParentSize();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::GetScreenTransform(Vector2* origin, Vector2* scale) const {
  Vector2 po(0, 0), pscale;
  Rect parentRect;
  if (const RectTransform* p = RectParent(*this)) {
    p->GetScreenTransform(&po, &pscale);
    parentRect = p->rect();
  } else {
    const float s = RootScale(*this);
    pscale = Vector2(s, s);
    parentRect = Rect(0, 0, Screen::width() / s, Screen::height() / s);
  }
  const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  // The transform's local position adds on top, so code and clips that move an
  // interface object through its transform move it on screen too.
  const float lx = parentRect.x + parentRect.width * ax + anchoredPosition_.x + localPosition().x;
  const float ly = parentRect.y + parentRect.height * ay + anchoredPosition_.y + localPosition().y;
  // Local scale goes only into the returned scale, not into this rect's own origin, which keeps
  // the pivot fixed while the rect and its children scale around it.
  const Vector3 ls = localScale();
  *origin = Vector2(po.x + pscale.x * lx, po.y + pscale.y * ly);
  *scale = Vector2(pscale.x * ls.x, pscale.y * ls.y);
}

Rect RectTransform::GetScreenRect() const {
  Vector2 o, s;
  GetScreenTransform(&o, &s);
  const Rect r = rect();
  float x0 = o.x + r.x * s.x, x1 = o.x + (r.x + r.width) * s.x;
  float y0 = o.y + r.y * s.y, y1 = o.y + (r.y + r.height) * s.y;
  // A negative scale mirrors the rect and reverses its edges; swapping keeps width and height from
  // going negative.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool RectTransform::ContainsScreenPoint(const Vector2& p) const {
  const Rect r = GetScreenRect();
  // The far edges are excluded, so a point on the border shared by two adjoining rects hits just
  // one, and an empty rect contains nothing.
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Vector2 RectTransform::ScreenToLocalPoint(const Vector2& screen) const {
  Vector2 o, s;
  GetScreenTransform(&o, &s);
  return Vector2(s.x != 0 ? (screen.x - o.x) / s.x : 0, s.y != 0 ? (screen.y - o.y) / s.y : 0);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the top and keeps the last match, so with nested canvases the outermost
  // one is returned.
  for (const Transform* t = this; t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace qv
