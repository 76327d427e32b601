#pragma once
#include "game/widgets/item/Item_Map.h"

namespace Item::Control {

// Where a drag handle was left.
class Movement_Map : public ::Item::Item_Map {
public:
  float x = 0;
  float y = 0;
  void Init(::Item::Item& item) override;
};

}  // namespace Item::Control
