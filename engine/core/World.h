#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace qv {

class Object;
class GameObject;
class Component;
class Behaviour;
class Transform;

// Engine-internal owner of every object and of the lifecycle rules. Game code
// talks to GameObject, Behaviour and SceneManager instead.
class World {
public:
  struct Handle {
    uint32_t slot, generation;
  };

  // Objects
  static GameObject* NewGameObject(std::string name, std::unique_ptr<Transform> transform,
                                   Transform* parent);
  static void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
  static void SetActive(GameObject* go, bool active);
  static void RefreshHierarchy(GameObject* go);
  static void SetEnabled(Behaviour* b, bool enabled);
  static void RequestDestroy(Object* o, float delay);
  static void KeepOnLoad(Object* o);
  static const std::vector<GameObject*>& objects();

  // Builds (scene or template): lifecycle waits until the outermost-level build of an object ends.
  static size_t BeginBuild();
  static void EndBuild(size_t mark);
  // Destroys (at the end of the frame) every object made since `mark`.
  static void DiscardBuild(size_t mark);
  static bool building();

  // Frame
  static void SyncMask(Behaviour* b);
  static void RunFrame();
  static void SetPaused(bool paused);
  static bool paused();
  static void Reset();

  // Scenes (loading itself is SceneLoader's)
  // Destroys at once every root object not kept across loads, as a scene load does.
  static void DestroySceneObjects();
  static Scene SceneOf(const GameObject* go);

private:
  static void ActivateBehaviour(Behaviour* b);
  static void EnableBehaviour(Behaviour* b);
  static void DisableBehaviour(Behaviour* b);
  static void RunStarts();
  static void ProcessDestroys();
  static void DestroyGameObjectNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
  static void FreeBehaviour(Behaviour* b);
  static void Compact();
};

}  // namespace qv
