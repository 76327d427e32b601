/*
 * Marks pressed buttons through an animator flag and reports presses and hovering as events. Start
 * enters the button in the shared group table, and a press uses that table to unmark the rest of
 * its group.
 */
#include "game/widgets/ui/UIButton.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Item::UI {

Base::SpriteController* UIButton::SC() {
  if (!sc_) sc_ = qv::Ref<Base::SpriteController>(GetComponent<Base::SpriteController>());
  return sc_.get();
}

void UIButton::Start() {
  std::vector<qv::Ref<UIButton>>& group = Buttons[Type];
  // Removing the button first keeps it from being listed twice. It is filed under the Type it has
  // now, so a Type changed later leaves it in the old group.
  group.erase(std::remove(group.begin(), group.end(), qv::Ref<UIButton>(this)), group.end());
  group.push_back(qv::Ref<UIButton>(this));
}

void UIButton::SetKeep(bool keep) {
  // Without an animator only the mark is lost; the press still raises OnClick.
  if (animator) animator->SetBool(KeepParameter, keep);
}

qv::Routine UIButton::ClearMarkLater() {
  co_await qv::WaitForSeconds(1.0f);
  SetKeep(false);
}

void UIButton::OnPointerDown(qv::PointerEventData&) {
  if (Type != DefaultGroup) {
    // This clears the pressed button too, so its own mark has to be set after the loop.
    for (auto& other : Buttons[Type])
      if (other) other->SetKeep(false);
    SetKeep(true);
  } else {
    SetKeep(true);
    StartRoutine(ClearMarkLater());
  }
  OnClick.Invoke(value);
}

void UIButton::OnPointerEnter(qv::PointerEventData&) { OnEndter.Invoke(true); }
void UIButton::OnPointerExit(qv::PointerEventData&) { OnExit.Invoke(false); }
void UIButton::OnCancel(qv::PointerEventData&) { qv::Debug::Log("OnCancel"); }
void UIButton::Exit() { SetKeep(false); }

}  // namespace Item::UI
