#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Item {

class Item;

class ItemManager {
public:
  // Every item made in the run, oldest first. Items that died with their
  // scene stay as empty references; nothing prunes the list.
  inline static std::vector<qv::Ref<Item>> items;
  // The save hub's folder; empty when there is no hub.
  static std::string path();
};

}  // namespace Item
