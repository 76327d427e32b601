/*
 * Forwards the public scene calls to SceneLoader, which holds the registry, build list and queue;
 * no state is kept here. Loading by index first turns the index into a name, so both forms share
 * one queue. A load call only queues: the active scene changes later, when SceneLoader processes
 * its pending loads.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneLoader.h"

namespace qv {

void SceneManager::Register(std::string name, Builder builder) {
  SceneLoader::Register(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) { return SceneLoader::IsRegistered(name); }

void SceneManager::SetBuildList(std::vector<std::string> names) {
  SceneLoader::SetBuildList(std::move(names));
}

const std::vector<std::string>& SceneManager::buildList() { return SceneLoader::buildList(); }

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(SceneLoader::buildList().size());
}

namespace {
// The pointer aims into the build list itself, so it must be used before SetBuildList replaces
// that list. With three names, 0 to 2 succeed; -1 and 3 log an error and give nullptr.
const std::string* NameAt(int buildIndex) {
  const auto& list = SceneLoader::buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Debug::LogError("No scene at build index " + std::to_string(buildIndex) +
                    " (the build list has " + std::to_string(list.size()) + ")");
    return nullptr;
  }
  return &list[static_cast<size_t>(buildIndex)];
}
}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  // Without an operation nothing can hold this load's own activation, though it still waits behind
  // an earlier held one.
  return SceneLoader::QueueLoad(std::string(name), nullptr);
}

bool SceneManager::LoadScene(int buildIndex) {
  const std::string* name = NameAt(buildIndex);
  return name && SceneLoader::QueueLoad(*name, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // Queue and caller share the operation, so the load still completes if the caller drops its
  // pointer.
  return SceneLoader::QueueLoad(std::string(name), op) ? op : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const std::string* name = NameAt(buildIndex);
  return name ? LoadSceneAsync(*name) : nullptr;
}

Scene SceneManager::GetActiveScene() { return SceneLoader::activeScene(); }

int SceneManager::sceneLoadCount() { return SceneLoader::loadCount(); }

}  // namespace qv
