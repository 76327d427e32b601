/*
 * Copies the view out of its owner; without a camera the position and size stay unchanged, and
 * speed comes only from a PMovement.
 */
#include "game/widgets/main/Movement_Map.h"

#include "game/widgets/main/PMovement.h"

namespace Main::Control {

void Movement_Map::Init(MainPlayer& from) {
  if (qv::Camera* c = from.MainCamera()) {
    const qv::Vector3 p = c->transform().position();
    x = p.x;
    y = p.y;
    orthographicSize = c->orthographicSize();
  }
  if (auto* view = dynamic_cast<PMovement*>(&from)) speed = view->speed;
}

}  // namespace Main::Control
