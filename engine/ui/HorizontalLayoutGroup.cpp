/*
 * Lays active child rects in a centred row using two passes: the first sums their widths, the
 * second places them from the left edge.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void HorizontalLayoutGroup::Arrange() {
  Transform& self = transform();
  float total = 0;
  int shown = 0;
  for (int i = 0; i < self.childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(self.GetChild(i));
    if (!child || !child->gameObject().activeSelf()) continue;
    total += child->rect().width;
    ++shown;
  }
  if (shown == 0) return;
  total += spacing_ * static_cast<float>(shown - 1);
  // Widths 100 and 50 with spacing 10 total 160, so the row starts at -80 and the centres land at
  // -30 and 55.
  float left = -total * 0.5f;
  for (int i = 0; i < self.childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(self.GetChild(i));
    if (!child || !child->gameObject().activeSelf()) continue;
    const float w = child->rect().width;
    child->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    child->SetPivot(Vector2(0.5f, 0.5f));
    child->SetAnchoredPosition(Vector2(left + w * 0.5f, 0));
    left += w + spacing_;
  }
}

}  // namespace qv
