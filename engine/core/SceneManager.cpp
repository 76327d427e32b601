#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace qv {

void SceneManager::Register(std::string name, Builder builder) {
  World::RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) {
  return World::SceneRegistered(std::string(name));
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
  World::SetBuildList(std::move(names));
}

const std::vector<std::string>& SceneManager::buildList() { return World::buildList(); }

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(World::buildList().size());
}

namespace {
const std::string* NameAt(int buildIndex) {
  const auto& list = World::buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Debug::LogError("No scene at build index " + std::to_string(buildIndex) +
                    " (the build list has " + std::to_string(list.size()) + ")");
    return nullptr;
  }
  return &list[static_cast<size_t>(buildIndex)];
}
}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  return World::QueueLoad(std::string(name), nullptr);
}

bool SceneManager::LoadScene(int buildIndex) {
  const std::string* name = NameAt(buildIndex);
  return name && World::QueueLoad(*name, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  return World::QueueLoad(std::string(name), op) ? op : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const std::string* name = NameAt(buildIndex);
  return name ? LoadSceneAsync(*name) : nullptr;
}

Scene SceneManager::GetActiveScene() { return World::activeScene(); }

int SceneManager::sceneLoadCount() { return World::loadCount(); }

}  // namespace qv
