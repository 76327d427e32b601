/*
 * Wraps the dropdown component on the same object, looking it up on first use and keeping the
 * reference. Without the component the option and listener calls do nothing.
 */
#include "game/widgets/ui/ADDC.h"

#include <stdexcept>

namespace Item::UI {

qv::Dropdown* ADDC::dropdown() {
  if (!dropdown_) dropdown_ = qv::Ref<qv::Dropdown>(GetComponent<qv::Dropdown>());
  return dropdown_.get();
}

float ADDC::value() {
  qv::Dropdown* d = dropdown();
  // A missing dropdown counts as index 0, which still goes through the mapping. Without a mapping
  // the index itself is the value, so option 2 reads as 2.0.
  const int index = d ? d->value() : 0;
  return transvalue ? transvalue(index) : static_cast<float>(index);
}

// Listeners receive the raw option index, not the number value() would give.
void ADDC::AddListener(std::function<void(int)> action) {
  if (qv::Dropdown* d = dropdown(); d && action) d->onValueChanged.Add(std::move(action));
}

void ADDC::ClearOptions() {
  if (qv::Dropdown* d = dropdown()) d->ClearOptions();
}

void ADDC::AddOption(const std::string& option) { AddOptions({option}); }

void ADDC::AddOptions(const std::vector<std::string>& options) {
  if (qv::Dropdown* d = dropdown()) d->AddOptions(options);
}

void ADDC::End() { gameObject().SetActive(false); }

void ADDC::Init(const Item_Map&) {
  throw std::logic_error("a dropdown is not built from a record");
}

}  // namespace Item::UI
