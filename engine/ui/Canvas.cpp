/*
 * Keeps a sorted list of the enabled root canvases and draws them all from one overlay callback,
 * in a single batch. Drawing and hit testing walk the tree in the same order, a parent before its
 * children and siblings by index, so the last graphic hit is the one seen on top. Group settings
 * travel down as arguments by value, so a group affects its own subtree and not its siblings.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qv {
namespace {

std::vector<Canvas*>& Roots() {
  static std::vector<Canvas*> roots;
  return roots;
}
unsigned long long nextOrder = 0;
bool overlayInstalled = false;

void DrawTree(Transform& t, SpriteBatch& batch, float alpha) {
  GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  // A group of 0.5 inside another of 0.5 draws at 0.25; if it ignores its parents, it draws at
  // 0.5.
  if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled())
    alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
  if (Graphic* graphic = go.GetComponent<Graphic>(); graphic && graphic->enabled())
    graphic->Draw(batch, alpha);
  for (int i = 0, n = t.childCount(); i < n; ++i) DrawTree(*t.GetChild(i), batch, alpha);
}

// The last hit in drawing order is the one on top.
void RaycastTree(const Transform& t, const Vector2& p, bool blocked, Graphic*& hit) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
    // The order matters: the inherited block is lifted first, then the group's own setting can
    // block again.
    if (g->ignoreParentGroups()) blocked = false;
    if (!g->blocksRaycasts()) blocked = true;
  }
  Graphic* graphic = go.GetComponent<Graphic>();
  if (!blocked && graphic && graphic->enabled() && graphic->raycastTarget() && graphic->Raycast(p))
    hit = graphic;
  // Children are visited even when blocked, since a group further down may ignore its parents and
  // take hits again.
  for (int i = 0, n = t.childCount(); i < n; ++i) RaycastTree(*t.GetChild(i), p, blocked, hit);
}

void DrawAllCanvases(int width, int height) {
  SpriteBatch& batch = Renderer::batch();
  // Canvas units are laid out in screen pixels, origin bottom-left.
  float m[16] = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  // The matrix maps pixels to clip space: at a width of 1920, x = 0 goes to -1, 960 to 0 and 1920
  // to 1.
  batch.Begin(m);
  for (Canvas* c : Roots()) c->Draw(batch, width, height);
  batch.End();
}

}  // namespace

const std::vector<Canvas*>& Canvas::allRoots() { return Roots(); }

float Canvas::scaleFactor() const {
  if (const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ScaleFor(Screen::width(), Screen::height());
  // A zero or negative factor falls back to 1.
  return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
}

void Canvas::SetSortingOrder(int value) {
  sortingOrder_ = value;
  Sort();
}

void Canvas::Sort() {
  std::stable_sort(Roots().begin(), Roots().end(), [](const Canvas* a, const Canvas* b) {
    // Equal sorting orders fall back to creation order, so a canvas switched off and on returns to
    // its old place.
    return a->sortingOrder_ != b->sortingOrder_ ? a->sortingOrder_ < b->sortingOrder_
                                                : a->order_ < b->order_;
  });
}

void Canvas::Awake() {
  order_ = nextOrder++;
  // A root canvas covers the screen.
  if (auto* rt = dynamic_cast<RectTransform*>(&transform());
      rt && !dynamic_cast<RectTransform*>(transform().parent())) {
    // Anchors at opposite corners with no size delta stretch the rectangle over the full area.
    rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rt->SetSizeDelta(Vector2(0, 0));
    rt->SetAnchoredPosition(Vector2(0, 0));
    rt->SetPivot(Vector2(0.5f, 0.5f));
  }
}

void Canvas::OnEnable() {
  // Installed once per process; the callback reads the list at each call, so later canvases need
  // no registration of their own.
  if (!overlayInstalled) {
    overlayInstalled = true;
    Renderer::EnsureInstalled();
    Renderer::AddOverlay(0, DrawAllCanvases);
  }
  // A canvas inside another is drawn as part of its parent's tree.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return;
  Roots().push_back(this);
  Sort();
}

void Canvas::OnDisable() {
  auto& r = Roots();
  // A nested canvas was not listed, so nothing is removed for it; erasing keeps the rest in order.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Draw(SpriteBatch& batch, int width, int height) { DrawTree(transform(), batch, 1.0f); }

Graphic* Canvas::Raycast(const Vector2& screen) const {
  Graphic* hit = nullptr;
  RaycastTree(transform(), screen, false, hit);
  return hit;
}

}  // namespace qv
