/*
 * Writes the scrollbar's position into the target item, after Start has set the bar from the value
 * the item already holds.
 */
#include "game/widgets/ui/ADSC.h"

namespace Item::UI {

void ADSC::Bind() {
  // One listener is enough for successive targets, since WriteTarget looks up TargetItem at each
  // call.
  if (bound_ || !scrollbar) return;
  scrollbar->onValueChanged.Add(this, &ADSC::WriteTarget);
  bound_ = true;
}

void ADSC::Start() {
  if (!TargetItem) return;
  Bind();
  SetValue_(TargetItem->ItemValue);
}

void ADSC::SetTarget(::Item::Item* item) {
  TargetItem = qv::Ref<::Item::Item>(item);
  Bind();
}

void ADSC::AddListener(std::function<void(float)> f) {
  if (scrollbar && f) scrollbar->onValueChanged.Add(std::move(f));
}

void ADSC::WriteTarget(float v) {
  if (TargetItem) TargetItem->ItemValue = v;
}

}  // namespace Item::UI
