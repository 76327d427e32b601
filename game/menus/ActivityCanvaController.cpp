/*
 * Creates one object per banner and sets its opacity from the chart time. The data list and the
 * object list are parallel, so an index must mean the same banner in both. Build sorts the data
 * and remakes every object, and UpdateAt calls it again whenever the two sizes differ.
 */
#include "game/menus/ActivityCanvaController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/menus/ActivityDataObject.h"
#include "game/playback/MainCommander.h"

namespace QV::Gameplay::Activity {

void ActivityCanvaController::Init(std::vector<std::shared_ptr<ActivityDataObject>> from) {
  ActivityDataObjects = std::move(from);
  Build();
}

void ActivityCanvaController::Build() {
  // Nulls must go first, because the comparison below dereferences both sides.
  std::erase(ActivityDataObjects, nullptr);
  std::stable_sort(ActivityDataObjects.begin(), ActivityDataObjects.end(),
                   [](const auto& a, const auto& b) { return a->Greater(*b) < 0; });
  // The objects follow the sorted list, so anything made before is redone in order.
  for (auto& obj : ActivityObjects)
    if (obj) qv::Destroy(obj.get());
  ActivityObjects.clear();
  ActivityObjects.reserve(ActivityDataObjects.size());
  for (const auto& data : ActivityDataObjects) {
    qv::GameObject* obj = Prefab ? qv::Instantiate(Prefab, &transform()) : nullptr;
    if (obj) {
      data->Init(obj);
      // Starts fully transparent, so a banner stays unseen until UpdateAt reaches it.
      ActivityDataObject::UpdataObjA(obj, 0);
    }
    // A null is stored too when there is no object, which keeps the indices aligned and stops
    // UpdateAt from rebuilding every frame.
    ActivityObjects.emplace_back(obj);
  }
}

void ActivityCanvaController::UpdateAt(float t) {
  if (ActivityObjects.size() != ActivityDataObjects.size()) Build();
  const int count = static_cast<int>(ActivityDataObjects.size());
  index = 0;
  while (index < count && !ActivityDataObjects[static_cast<size_t>(index)]->isActivity(t)) ++index;
  // The end lies one past the first inactive banner after the run, so a banner that has just ended
  // still gets a closing value. With 2 and 3 of six active, index is 2 and endindex 5, and banner
  // 4 is refreshed as well. If none is active, both equal the count and nothing is touched.
  endindex = index;
  while (endindex < count) {
    ++endindex;
    if (!ActivityDataObjects[static_cast<size_t>(endindex - 1)]->isActivity(t)) break;
  }
  for (int i = index; i < endindex; ++i) {
    const auto k = static_cast<size_t>(i);
    ActivityDataObject::UpdataObjA(ActivityObjects[k].get(),
                                   ActivityDataObjects[k]->CurrentValue(t));
  }
}

void ActivityCanvaController::Update() {
  if (ActivityDataObjects.empty()) return;
  UpdateAt(Main::MainCommander::TimeWithOffset());
}

}  // namespace QV::Gameplay::Activity
