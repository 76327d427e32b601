/*
 * Feeds a full-screen wave effect. Update records where and when the screen was last pressed, and
 * LateUpdate turns the time since then into the wave's distance and passes all parameters to the
 * material. The material is made on first need from EffectShader, which has to be set by then;
 * without it the effect stays off.
 */
#include "game/play/WaterPost.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace QV::Gameplay::Play {

namespace {

// The material's parameter names, made once: the frame sets them by reference.
const std::string kDistanceFactor = "_distanceFactor";
const std::string kTimeFactor = "_timeFactor";
const std::string kTotalFactor = "_totalFactor";
const std::string kWaveWidth = "_waveWidth";
const std::string kCurWaveDis = "_curWaveDis";
const std::string kStartPos = "_startPos";

// The constant exists for its initialiser, which registers the .frag loader at program start,
// ahead of any LoadShader call. The file supplies the fragment stage and the engine the vertex
// stage.
const bool kShaderLoader = [] {
  qv::Resources::RegisterLoader<qv::Shader>({".frag"}, [](const std::string& path) {
    std::optional<std::string> text = qv::File::ReadAllText(path);
    if (!text) return std::shared_ptr<qv::Shader>();
    return qv::Shader::Create(path, qv::Shader::FullScreenVertexSource(), *text);
  });
  return true;
}();

}  // namespace

// Returns null after logging when the shader cannot be loaded.
std::shared_ptr<qv::Shader> WaterPost::LoadShader() {
  std::shared_ptr<qv::Shader> shader = qv::Resources::Load<qv::Shader>(ShaderResource);
  if (!shader) qv::Debug::LogError(std::string("WaterPost: no shader at ") + ShaderResource);
  return shader;
}

// Builds the material once and then returns the same one, so a later change of EffectShader has no
// effect. Gives null while no shader is set, and tries again on the next call.
qv::Material* WaterPost::_Material() {
  if (!EffectMaterial && EffectShader) {
    EffectMaterial = std::make_shared<qv::Material>(EffectShader);
    SetMaterial(EffectMaterial);
  }
  return EffectMaterial.get();
}

void WaterPost::Awake() { _Material(); }

void WaterPost::Update() {
  // A finger lifted this frame no longer holds the wave back.
  const bool touching = qv::Input::touchCount() > 0 &&
                        qv::Input::GetTouch(0).phase != qv::TouchPhase::Ended &&
                        qv::Input::GetTouch(0).phase != qv::TouchPhase::Canceled;
  if (!touching && !qv::Input::GetMouseButton(0)) return;
  const int w = qv::Screen::width(), h = qv::Screen::height();
  // A window without area would make the division below fail.
  if (w <= 0 || h <= 0) return;
  const qv::Vector3 p = touching ? qv::Vector3(qv::Input::GetTouch(0).position.x,
                                               qv::Input::GetTouch(0).position.y, 0)
                                 : qv::Input::mousePosition();
  // Stored as a fraction of the screen: 480, 270 on a 1920 by 1080 screen becomes 0.25, 0.25.
  startPos = qv::Vector4(p.x / static_cast<float>(w), p.y / static_cast<float>(h), 0, 0);
  // Renewed every frame of a press, so the wave stays at distance zero and sets off on release.
  waveStartTime = qv::Time::time();
}

// Runs after Update, so a press made this frame already counts.
void WaterPost::LateUpdate() {
  qv::Material* m = _Material();
  if (!m) return;
  m->SetFloat(kDistanceFactor, distanceFactor);
  m->SetFloat(kTimeFactor, timeFactor);
  m->SetFloat(kTotalFactor, totalFactor);
  m->SetFloat(kWaveWidth, waveWidth);
  // Seconds since the press times the speed: at waveSpeed 0.5 the wave has covered 1 after two
  // seconds.
  m->SetFloat(kCurWaveDis, (qv::Time::time() - waveStartTime) * waveSpeed);
  m->SetVector(kStartPos, startPos);
}

}  // namespace QV::Gameplay::Play
