#include "game/widgets/control/ADBC.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/widgets/ui/ADDC.h"

namespace Item::Control::AD {

void ADBC::Awake() {
  ::Item::Item::Awake();
  single_ = std::make_shared<Base::Carrier>();
  // Waits for the first click: started at once, with no click yet, it would
  // raise a click of its own as soon as the first window had passed.
  single_->state = Base::State::Ended;
  Add(this, &ADBC::TrySingleClick, single_);
}

void ADBC::OnPointerClick(qv::PointerEventData&) {
  const float now = qv::Time::time();
  if (now - LastClick <= timepasser) {
    OnDoubleClick.Invoke(value);
    SetState(Base::CarrierExecutor(this, &ADBC::TrySingleClick), Base::State::Ended);
    qv::Debug::Log("DoubleClick");
    return;
  }
  LastClick = now;
  SetState(Base::CarrierExecutor(this, &ADBC::TrySingleClick), Base::State::Active);
  SingleClick();
}

void ADBC::TrySingleClick(Base::Carrier& carrier) {
  if (qv::Time::time() - LastClick > timepasser) {
    OnClick.Invoke(value);
    carrier.state = Base::State::Ended;
  }
}

void ADBC::SetClickCount(float n) {
  if (animator) animator->SetFloat(ClickParameter, n);
}

void ADBC::SingleClick() { SetClickCount(1); }
void ADBC::DoubleClick() { SetClickCount(2); }
void ADBC::End() { SetClickCount(0); }

void ADBC::SetName(int) {
  if (!NameInputObj) return;
  NameInputObj->gameObject().SetActive(true);
  NameInputObj->SetText(Name());
}

void ADBC::ChooseOption() {
  if (ChooseObj) ChooseObj->gameObject().SetActive(true);
}

std::string ADBC::Name() const { return NameObj ? NameObj->text() : std::string(); }

}  // namespace Item::Control::AD
