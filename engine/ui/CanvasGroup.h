#pragma once

#include "engine/core/Behaviour.h"

namespace qv {

class GameObject;

// Fades and gates a whole subtree: its alpha multiplies into every graphic
// below it (nested groups multiply), `blocksRaycasts` false makes the subtree
// invisible to pointers, `interactable` false disables its widgets.
class CanvasGroup : public Behaviour {
public:
  float alpha() const { return alpha_; }
  void SetAlpha(float value);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // Whether the groups from `object` up allow interaction.
  static bool AllowsInteraction(const GameObject& object);

private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace qv
