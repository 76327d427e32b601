#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace qv {

// Scenes are builder functions registered by name ("Scenes/GameplayScene");
// the build list gives them their indices.
class SceneManager {
public:
  using Builder = std::function<void()>;
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& buildList();
  static int sceneCountInBuildSettings();

  // At the end of this frame every object not kept across loads is destroyed
  // and the scene is built; its Awake/OnEnable run once it all exists.
  // Unknown names or indices are logged and change nothing (false).
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // nullptr (and an error in the log) for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene GetActiveScene();
  static int sceneLoadCount();
};

}  // namespace qv
