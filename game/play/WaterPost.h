#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector4.h"
#include "engine/render/FullScreenPass.h"

namespace qv {
class Material;
class Shader;
}  // namespace qv

namespace QV::Gameplay::Play {

// A ring of water that spreads from where the screen was last touched: the
// play camera's image goes through the effect material, fed each frame with
// the wave's centre and how far it has travelled.
class WaterPost : public qv::FullScreenPass {
public:
  // Where the effect's fragment program lives among the resources.
  static constexpr const char* ShaderResource = "Effect/WaterPost";

  float distanceFactor = 60;
  float timeFactor = -30;
  float totalFactor = 1;
  float waveWidth = 0.3f;
  float waveSpeed = 0.3f;   // screen fractions per second
  float waveStartTime = 0;  // seconds
  qv::Vector4 startPos = qv::Vector4(0.5f, 1, 0, 0);
  std::shared_ptr<qv::Shader> EffectShader;

  // Made from EffectShader the first time it is asked for.
  qv::Material* _Material();
  // The program under ShaderResource, or none (logged) when it is missing.
  static std::shared_ptr<qv::Shader> LoadShader();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

private:
  std::shared_ptr<qv::Material> EffectMaterial;
};

}  // namespace QV::Gameplay::Play
