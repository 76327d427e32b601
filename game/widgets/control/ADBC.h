#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/widgets/control/ADEvent.h"
#include "game/widgets/item/Item.h"

namespace Item::UI {
class ADDC;
}

namespace Item::Control::AD {

// Tells a single click from a double click: a second click within
// `timepasser` seconds of a single one is a double click at once; otherwise
// the single click is raised once its window has passed.
class ADBC : public ::Item::Item, public qv::IPointerClickHandler {
public:
  static constexpr const char* ClickParameter = "ClickCount";

  ADEvent OnClick;
  ADEvent OnDoubleClick;
  float LastClick = 0;
  qv::Ref<qv::Animator> animator;
  float timepasser = 0.35f;
  qv::Ref<qv::Text> NameObj;
  qv::Ref<qv::InputField> NameInputObj;
  qv::Ref<::Item::UI::ADDC> ChooseObj;
  float value = 0;
  bool WillIgnore = false;

  void Awake() override;
  void OnPointerClick(qv::PointerEventData& data) override;
  void TrySingleClick(Base::Carrier& carrier);

  void SingleClick();
  void DoubleClick();
  void End();
  void SetName(int no);
  void ChooseOption();
  std::string Name() const;

  void Init(const ::Item::Item_Map&) override {}
  bool IsIgnore() override { return WillIgnore; }

private:
  void SetClickCount(float n);
  std::shared_ptr<Base::Carrier> single_;
};

}  // namespace Item::Control::AD
