#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace qv {

struct SpriteVertex;

// Draws a sprite at its transform. Sprites sharing a texture and material draw
// in one call as long as nothing with another texture sorts between them.
class SpriteRenderer : public Behaviour {
public:
  static const std::vector<SpriteRenderer*>& allEnabled();

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // Higher orders draw later, on top.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Null means the shared default sprite material.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool value) { flipX_ = value; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool value) { flipY_ = value; }
  unsigned long long creationOrder() const { return order_; }

  // The quad's corners in world space, with colour; false when there is nothing to draw.
  bool BuildQuad(SpriteVertex* out) const;
  const Material* drawMaterial() const;

  // Whether pointer picking sees this sprite (world objects that take clicks);
  // decorations on top of a clickable board turn it off.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // Where the ray meets the drawn quad: its distance along the ray and the
  // world point. False when it misses or nothing is drawn.
  bool Raycast(const Ray& ray, float* distance, Vector3* point) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color(1, 1, 1, 1);
  int sortingOrder_ = 0;
  std::shared_ptr<Material> material_;
  bool flipX_ = false, flipY_ = false;
  bool raycastTarget_ = true;
  unsigned long long order_ = 0;
};

}  // namespace qv
