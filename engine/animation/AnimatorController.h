#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace qv {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> motion;  // may be null: a state that holds still
  float speed = 1;
};

// From a state (or from any state when `from` is empty) to another when every
// condition holds and, with an exit time, once the source state has played
// that far (normalised: 1 = one whole clip).
struct AnimatorStateTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  // A transition from any state does not fire into the state it leads to.
  bool canTransitionToSelf = false;
};

// What an animator's parameters do: its states and the transitions between
// them. Templates build one and share it between every animator they create.
class AnimatorController {
public:
  AnimatorController& AddParameter(const std::string& name, AnimatorControllerParameterType type);
  AnimatorController& AddState(const std::string& name, std::shared_ptr<AnimationClip> motion,
                               float speed = 1);
  AnimatorController& AddTransition(AnimatorStateTransition transition);
  // The state an animator starts in; the first added unless set.
  AnimatorController& SetDefaultState(const std::string& name);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  std::vector<AnimatorControllerParameter>& parameters() { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;

private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace qv
