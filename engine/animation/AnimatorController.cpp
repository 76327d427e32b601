/*
 * Builds the state machine's data, kept in the order it was added and looked up by name.
 * Transitions hold state names rather than indices, so they may be added before the states they
 * join.
 */
#include "engine/animation/AnimatorController.h"

namespace qv {

AnimatorController& AnimatorController::AddParameter(const std::string& name,
                                                     AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = name;
  p.type = type;
  // Redefining a name keeps its index but resets its defaults to zero and false.
  if (int i = FindParameter(name); i >= 0)
    parameters_[i] = p;
  else
    parameters_.push_back(p);
  return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name,
                                                 std::shared_ptr<AnimationClip> motion,
                                                 float speed) {
  states_.push_back(AnimatorState{name, std::move(motion), speed});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorStateTransition transition) {
  transitions_.push_back(std::move(transition));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(const std::string& name) {
  // An unknown name leaves the default unchanged, so add the state first.
  if (int i = FindState(name); i >= 0) defaultState_ = i;
  return *this;
}

// Names are not checked for duplicates on adding; the first match wins.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
