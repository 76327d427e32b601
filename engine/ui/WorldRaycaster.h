#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpritePicker.h"

namespace qv {

class Camera;
class GameObject;

// Placed on a camera's object, it lets the event system send pointer events
// to the sprites that camera draws, after the interface has had its chance:
// a press that misses every canvas goes to the sprite on top, seen from this
// camera. Scenes without one keep world sprites out of pointer events.
class WorldRaycaster : public Behaviour {
public:
  // Enabled raycasters, in the order they were enabled.
  static const std::vector<WorldRaycaster*>& allEnabled();
  // The sprite under the screen point for the top-most camera that sees one;
  // `camera` receives that camera. Null when none is under it.
  static GameObject* RaycastAll(const Vector2& screen, Camera** camera, SpritePick* pick = nullptr);

  Camera* eventCamera() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
