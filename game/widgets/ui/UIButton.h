#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEventData.h"
#include "game/util/SpriteController.h"
#include "game/widgets/item/ItemEvent.h"

namespace Item::UI {

// A press button. Buttons of a named group mark the one pressed last and
// stay marked (a set of tool buttons); "Default" buttons flash their mark for
// a second.
class UIButton : public qv::Behaviour,
                 public qv::IPointerDownHandler,
                 public qv::IPointerEnterHandler,
                 public qv::IPointerExitHandler,
                 public qv::ICancelHandler {
public:
  static constexpr const char* DefaultGroup = "Default";
  static constexpr const char* KeepParameter = "OnClickKeep";
  // Every button that has started, by group; only grows during a run.
  inline static std::map<std::string, std::vector<qv::Ref<UIButton>>> Buttons;

  qv::Ref<qv::Animator> animator;
  std::string Type = DefaultGroup;
  ::Item::ItemEvent<int> OnClick;
  ::Item::ItemEvent<bool> OnEndter;
  ::Item::ItemEvent<bool> OnExit;
  int32_t value = 0;

  Base::SpriteController* SC();

  void Start() override;
  void OnPointerDown(qv::PointerEventData& data) override;
  void OnPointerEnter(qv::PointerEventData& data) override;
  void OnPointerExit(qv::PointerEventData& data) override;
  void OnCancel(qv::PointerEventData& data) override;
  void Exit();

private:
  void SetKeep(bool keep);
  qv::Routine ClearMarkLater();
  qv::Ref<Base::SpriteController> sc_;
};

}  // namespace Item::UI
