#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"
#include "game/widgets/item/Item.h"

namespace Item::UI::Appendage {

// A label that shows an item's value mapped into a range: a whole number, a
// number, on/off, or a value out of the range's size.
class ADS_Name : public ::Item::Item {
public:
  enum class Type : int32_t { int_ = 0, float_ = 1, bool_ = 2, two = 3 };

  qv::Ref<qv::Text> Name;
  Type type = Type::int_;
  qv::Vector2 range = qv::Vector2(0, 1);
  std::string on_, off_, attribute;

  float GetValue() override;
  float size() const { return range.y - range.x; }
  void OnChange();

  void Start() override;
  void Init(const Item_Map&) override {}
  bool IsIgnore() override { return true; }

  // The shortest decimal text that reads back as the same float ("3.7", "10").
  static std::string DecimalText(float value);
};

}  // namespace Item::UI::Appendage
