#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace qv {
class GameObject;
}

namespace QV::Gameplay::Activity {

class ActivityDataObject;

// The banners of one play, made at chart load and faded by the chart clock.
class ActivityCanvaController : public qv::Behaviour {
public:
  std::vector<std::shared_ptr<ActivityDataObject>> ActivityDataObjects;  // by StartTime
  std::vector<qv::Ref<qv::GameObject>> ActivityObjects;                  // same order
  int index = 0;
  int endindex = 0;
  qv::Template Prefab;  // an image with its caption as first child

  void Init(std::vector<std::shared_ptr<ActivityDataObject>> from);
  // One frame's work at chart time `t`: the run of active banners and the
  // banner just after it take their curve's opacity.
  void UpdateAt(float t);
  void Update() override;

private:
  void Build();
};

}  // namespace QV::Gameplay::Activity
