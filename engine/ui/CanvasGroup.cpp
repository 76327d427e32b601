/*
 * Clamps a group's alpha and walks up the parents to find a group that forbids interaction.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv {

void CanvasGroup::SetAlpha(float value) { alpha_ = std::clamp(value, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable_) return false;
    // Tested after interactable_, so such a group can still refuse for itself.
    if (g->ignoreParentGroups_) break;
  }
  return true;
}

}  // namespace qv
