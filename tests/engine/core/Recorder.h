/*
 * Lets tests compare the exact order of engine callbacks: recorded objects append to one log
 * shared by the whole program, and TakeLog hands it over and empties it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Writes every callback it receives to one shared log, as "name:Callback".
struct Recorder : qv::Behaviour {
  static std::vector<std::string>& log() {
    static std::vector<std::string> l;
    return l;
  }
  void Note(const char* what) { log().push_back(gameObject().name() + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Left out of the log, so expected logs need not list fixed steps.
  void FixedUpdate() override {}
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

// Swapping with an empty vector also clears the shared log, so the next call returns only later
// entries.
inline std::vector<std::string> TakeLog() {
  std::vector<std::string> l;
  l.swap(Recorder::log());
  return l;
}

inline qv::GameObject* MakeRecorded(const std::string& name, qv::Transform* parent = nullptr) {
  qv::GameObject* go = qv::GameObject::Create(name, parent);
  go->AddComponent<Recorder>();
  return go;
}

using Log = std::vector<std::string>;
