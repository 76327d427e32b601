#pragma once

namespace Item {

class Item;

// What is kept of an item between runs; each kind of item has its own record.
class Item_Map {
public:
  virtual ~Item_Map() = default;
  virtual void Init(Item& from) = 0;
};

}  // namespace Item
