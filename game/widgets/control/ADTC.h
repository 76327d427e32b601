#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/widgets/item/Item.h"

namespace Item::Control::AD {

// A label item: shows its scene-set text when made, then whatever it is told.
class ADTC : public ::Item::Item {
public:
  qv::Ref<qv::Text> text;
  std::string BehindEnder;

  void Awake() override;
  void SetText(const std::string& s);

  void Init(const ::Item::Item_Map&) override {}
  bool IsIgnore() override { return true; }
};

}  // namespace Item::Control::AD
