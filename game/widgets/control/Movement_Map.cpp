/*
 * Records an item's world x and y, which IMovement::Init later restores with z 0.
 */
#include "game/widgets/control/Movement_Map.h"

#include "game/widgets/item/Item.h"

namespace Item::Control {

void Movement_Map::Init(::Item::Item& item) {
  const qv::Vector3 p = item.transform().position();
  x = p.x;
  y = p.y;
}

}  // namespace Item::Control
