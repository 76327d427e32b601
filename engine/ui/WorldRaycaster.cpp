/*
 * Finds the sprite under a screen point by asking the cameras that carry an enabled raycaster.
 * OnEnable and OnDisable keep a shared list of raycasters, and RaycastAll checks each camera
 * against it before picking.
 */
#include "engine/ui/WorldRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

// A function-local static is built on first use, so registration doesn't depend on start-up order.
std::vector<WorldRaycaster*>& Enabled() {
  static std::vector<WorldRaycaster*> list;
  return list;
}

}  // namespace

const std::vector<WorldRaycaster*>& WorldRaycaster::allEnabled() { return Enabled(); }

Camera* WorldRaycaster::eventCamera() const {
  Camera* c = GetComponent<Camera>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

// A miss in one camera falls through to the one drawn before it. When all miss, `camera` becomes
// null but `pick` keeps its old content.
GameObject* WorldRaycaster::RaycastAll(const Vector2& screen, Camera** camera, SpritePick* pick) {
  // Cameras drawn later cover earlier ones, so the last drawn decides.
  const std::vector<Camera*>& cameras = Camera::allCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* c = *it;
    const bool raycasting = std::any_of(Enabled().begin(), Enabled().end(),
                                        [&](WorldRaycaster* r) { return r->eventCamera() == c; });
    if (!raycasting) continue;
    SpritePick hit;
    if (!SpritePicker::Pick(*c, screen, &hit)) continue;
    if (camera) *camera = c;
    if (pick) *pick = hit;
    return &hit.renderer->gameObject();
  }
  if (camera) *camera = nullptr;
  return nullptr;
}

void WorldRaycaster::OnEnable() {
  // Keeps the list free of duplicates.
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
    Enabled().push_back(this);
}

void WorldRaycaster::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace qv
