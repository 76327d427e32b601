#pragma once
#include "game/widgets/item/Item_Map.h"

namespace Item::Control::AD {

// A click button keeps nothing between runs.
class ADBC_Map : public ::Item::Item_Map {
public:
  void Init(::Item::Item&) override {}
};

}  // namespace Item::Control::AD
