#pragma once
#include "game/widgets/item/Item.h"

namespace Item::UI {

// One member of a show/hide group.
class ADBG_ChildC : public ::Item::Item {
public:
  void Init(const Item_Map& map) override;
  bool IsIgnore() override { return true; }
  void SetActive(bool b);
};

}  // namespace Item::UI
