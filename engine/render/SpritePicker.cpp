/*
 * Casts one ray from the camera through the screen point and scans the enabled sprites in a single
 * pass, keeping the best hit so far instead of sorting. `out` is written only on success, so a
 * miss leaves the caller's value as it was.
 */
#include "engine/render/SpritePicker.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

bool SpritePicker::Pick(const Camera& camera, const Vector2& screen, SpritePick* out) {
  if (!camera.pixelRect().Contains(screen)) return false;
  const Ray ray = camera.ScreenPointToRay(Vector3(screen.x, screen.y, 0));
  const unsigned mask = camera.cullingMask();
  SpritePick best;
  for (SpriteRenderer* sr : SpriteRenderer::allEnabled()) {
    // Masking with 31 keeps the shift inside the 32 bits of the mask: layer 33 tests bit 1.
    if (!sr->raycastTarget() || !(mask & (1u << (sr->gameObject().layer() & 31)))) continue;
    float distance = 0;
    Vector3 point;
    if (!sr->Raycast(ray, &distance, &point)) continue;
    bool onTop = !best.renderer;
    if (!onTop) {
      const SpriteRenderer& b = *best.renderer;
      if (sr->sortingOrder() != b.sortingOrder())
        onTop = sr->sortingOrder() > b.sortingOrder();
      else if (distance != best.distance)
        onTop = distance < best.distance;
      else
        onTop = sr->creationOrder() > b.creationOrder();
    }
    if (onTop) best = {sr, point, distance};
  }
  if (!best.renderer) return false;
  *out = best;
  return true;
}

}  // namespace qv
