#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace qv {

// An image effect over everything the world cameras drew: while one is enabled
// the world renders into a texture, which then goes through each pass's
// material (in `order`) to the screen. Canvases draw afterwards, untouched.
// The material's shader samples `u_MainTex` with the attributes of
// Shader::FullScreenVertexSource().
class FullScreenPass : public Behaviour {
public:
  static const std::vector<FullScreenPass*>& allEnabled();

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  int order() const { return order_; }
  void SetOrder(int order) { order_ = order; }

  void OnEnable() override;
  void OnDisable() override;

private:
  std::shared_ptr<Material> material_;
  int order_ = 0;
};

}  // namespace qv
