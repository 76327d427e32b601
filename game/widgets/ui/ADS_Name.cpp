/*
 * Turns an item's value into label text: GetValue maps it into the range according to the type,
 * and OnChange formats the result. Start draws the label once; later changes need another OnChange
 * call.
 */
#include "game/widgets/ui/ADS_Name.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Item::UI::Appendage {

float ADS_Name::GetValue() {
  const float v = ItemValue;
  switch (type) {
    // The fraction is cut off, not rounded: a range of 0 to 10 at 0.37 gives 3.7 and shows 3.
    case Type::int_: return std::trunc(range.x + (range.y - range.x) * v);
    // Only exactly 1 counts as on, and the range plays no part.
    case Type::bool_: return v == 1.0f ? 1.0f : 0.0f;
    case Type::float_:
    case Type::two: break;
  }
  return range.x + (range.y - range.x) * v;
}

std::string ADS_Name::DecimalText(float value) {
  char buf[32];
  // to_chars writes no terminating zero, so the string must end at r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

void ADS_Name::OnChange() {
  if (!Name) Name = qv::Ref<qv::Text>(GetComponent<qv::Text>());
  if (!Name) return;
  const float value = GetValue();
  switch (type) {
    case Type::int_:
    case Type::float_: Name->SetText(attribute + ":" + DecimalText(value)); break;
    case Type::bool_: Name->SetText(value == 1.0f ? on_ : off_); break;
    case Type::two:
      // With a range of 0 to 8 and a value of 0.5 the text after the attribute is ":4/8".
      Name->SetText(attribute + ":" + DecimalText(value) + "/" + DecimalText(size()));
      break;
  }
}

void ADS_Name::Start() { OnChange(); }

}  // namespace Item::UI::Appendage
