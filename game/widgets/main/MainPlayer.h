#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/playback/UnderlyingObject.h"
#include "game/widgets/main/MainMap.h"

namespace Main {

// Something that owns the view: it moves a camera and saves where it was.
class MainPlayer : public Base::UnderlyingObject {
public:
  // Scene setting; the scene's main camera when left empty.
  qv::Ref<qv::Camera> camera;

  qv::Camera* MainCamera();
  qv::Transform* MainTransform();

  virtual void Init(const MainMap* from) = 0;
  virtual void OnSave(const std::string& path) = 0;
  virtual void OnLoad(const std::string& path) = 0;
};

}  // namespace Main
