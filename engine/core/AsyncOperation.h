#pragma once

#include <functional>

namespace qv {

// A scene load in progress. Building a scene is quick, so progress is 0 until
// the end of the frame of the request, then 0.9 while activation is held back,
// and 1 with isDone once the scene is active.
class AsyncOperation {
public:
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  // Runs once, right after the scene became active.
  std::function<void(AsyncOperation&)> completed;

private:
  friend class SceneLoader;
  bool allowSceneActivation_ = true;
  float progress_ = 0.0f;
  bool isDone_ = false;
};

}  // namespace qv
