#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace qv {

// Engine-internal side of SceneManager: the registered builders, the build
// list, the active scene and the loads waiting for the end of the frame.
// World runs the waiting loads once per frame, after deferred destruction.
class SceneLoader {
public:
  static void Register(std::string name, SceneManager::Builder builder);
  static bool IsRegistered(std::string_view name);
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& buildList();

  // Logs and refuses (false) a name nobody registered.
  static bool QueueLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
  static void ProcessPendingLoads();

  static Scene activeScene();
  // The active scene's handle without copying its name: objects made mid-play ask for it.
  static int activeHandle();
  static int loadCount();

  // Forgets waiting loads and returns to the unnamed start-up scene; the
  // registry and the build list stay, they belong to the program.
  static void Reset();

private:
  static void Activate(const std::string& name);
};

}  // namespace qv
