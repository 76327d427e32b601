#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/widgets/item/Item.h"
#include "game/widgets/ui/ADBG_ChildC.h"

namespace Item::UI {

// Shows or hides a group of objects together (a toolbar's pages).
class ADBGC : public ::Item::Item {
public:
  std::vector<qv::Ref<ADBG_ChildC>> childs;

  void Init(const Item_Map&) override {}
  bool IsIgnore() override { return true; }
  void SetActive(bool t);
};

}  // namespace Item::UI
