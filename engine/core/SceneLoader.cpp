#include "engine/core/SceneLoader.h"

#include <exception>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace qv {

namespace {

struct PendingLoad {
  std::string name;
  std::shared_ptr<AsyncOperation> op;  // null for LoadScene
};

struct State {
  std::map<std::string, SceneManager::Builder, std::less<>> scenes;
  std::vector<std::string> buildList;
  std::vector<PendingLoad> pendingLoads;
  Scene active{"", -1, 1};
  int nextSceneHandle = 2;
  int loads = 0;
};

State& S() {
  // Never destroyed, like the world it feeds: objects alive at exit still ask for their scene.
  static State* s = new State();
  return *s;
}

}  // namespace

void SceneLoader::Register(std::string name, SceneManager::Builder builder) {
  S().scenes[std::move(name)] = std::move(builder);
}

bool SceneLoader::IsRegistered(std::string_view name) {
  const State& s = S();
  return s.scenes.find(name) != s.scenes.end();
}

void SceneLoader::SetBuildList(std::vector<std::string> names) { S().buildList = std::move(names); }

const std::vector<std::string>& SceneLoader::buildList() { return S().buildList; }

bool SceneLoader::QueueLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  State& s = S();
  if (!s.scenes.count(name)) {
    Debug::LogError("Scene '" + name + "' is not registered; the current scene stays");
    return false;
  }
  s.pendingLoads.push_back(PendingLoad{name, std::move(op)});
  return true;
}

void SceneLoader::ProcessPendingLoads() {
  State& s = S();
  if (s.pendingLoads.empty()) return;
  size_t done = 0;
  // Loads run in request order; one whose activation is held keeps the later ones waiting.
  // Loads asked for while a scene is being built wait for the next frame, so a scene that
  // loads itself cannot spin here forever.
  const size_t requested = s.pendingLoads.size();
  while (done < requested) {
    PendingLoad& p = s.pendingLoads[done];
    if (p.op && !p.op->allowSceneActivation_) {
      p.op->progress_ = 0.9f;
      break;
    }
    PendingLoad load = std::move(p);
    ++done;
    Activate(load.name);
    if (load.op) {
      load.op->progress_ = 1.0f;
      load.op->isDone_ = true;
      if (load.op->completed) load.op->completed(*load.op);
    }
  }
  s.pendingLoads.erase(s.pendingLoads.begin(), s.pendingLoads.begin() + static_cast<long>(done));
  // Later held loads still made their progress this frame.
  for (auto& p : s.pendingLoads)
    if (p.op && !p.op->allowSceneActivation_) p.op->progress_ = 0.9f;
}

void SceneLoader::Activate(const std::string& name) {
  State& s = S();
  World::DestroySceneObjects();
  int index = -1;
  for (size_t i = 0; i < s.buildList.size(); ++i) {
    if (s.buildList[i] == name) {
      index = static_cast<int>(i);
      break;
    }
  }
  s.active = Scene{name, index, s.nextSceneHandle++};
  ++s.loads;
  auto it = s.scenes.find(name);
  if (it == s.scenes.end() || !it->second) return;
  // Copy: a builder may register scenes and invalidate the map entry.
  SceneManager::Builder builder = it->second;
  const size_t mark = World::BeginBuild();
  try {
    builder();
  } catch (const std::exception& ex) {
    Debug::LogError("Scene '" + name + "' failed to build: " + ex.what());
  } catch (...) {
    Debug::LogError("Scene '" + name + "' failed to build");
  }
  World::EndBuild(mark);
}

Scene SceneLoader::activeScene() { return S().active; }

int SceneLoader::activeHandle() { return S().active.handle(); }

int SceneLoader::loadCount() { return S().loads; }

void SceneLoader::Reset() {
  State& s = S();
  s.pendingLoads.clear();
  s.active = Scene{"", -1, 1};
}

}  // namespace qv
