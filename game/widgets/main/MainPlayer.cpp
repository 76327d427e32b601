/*
 * Fills an empty camera reference from the scene's main camera on request; callers must still
 * expect null.
 */
#include "game/widgets/main/MainPlayer.h"

namespace Main {

qv::Camera* MainPlayer::MainCamera() {
  if (!camera) camera = qv::Ref<qv::Camera>(qv::Camera::main());
  return camera.get();
}

qv::Transform* MainPlayer::MainTransform() {
  qv::Camera* c = MainCamera();
  return c ? &c->transform() : nullptr;
}

}  // namespace Main
