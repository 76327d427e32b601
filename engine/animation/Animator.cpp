/*
 * Plays a shared AnimatorController on one object and keeps what belongs to that object alone:
 * parameter values, the index of the current state and its play time in seconds. The setters write
 * into values_, which runs parallel to the controller's parameter list. Step then advances the
 * time, fires clip events, and either takes one transition or samples the current clip. States are
 * entered through Enter, and a state_ of -1 means none has been entered.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

// Values and state are dropped first because their indices belong to the previous controller. The
// default state is entered within this call, so the object takes its first pose and events at time
// 0 run without waiting for Start.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  EnsureValues();
  if (controller_ && !controller_->states().empty()) Enter(controller_->defaultState(), 0);
}

void Animator::EnsureValues() {
  // Only the counts are compared. A parameter added to the shared controller later rebuilds the
  // list, which puts all values back to their defaults.
  if (!controller_ || values_.size() == controller_->parameters().size()) return;
  values_.clear();
  for (const auto& p : controller_->parameters())
    values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Gives the index shared by parameters() and values_, or -1. A name that exists with another type
// counts as missing, so SetBool on a trigger is reported and ignored.
int Animator::Parameter(const std::string& name, AnimatorControllerParameterType type) const {
  if (!controller_) return -1;
  const int i = controller_->FindParameter(name);
  if (i < 0 || controller_->parameters()[i].type != type) {
    // Once per name: game code sets parameters every frame.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.push_back(name);
      Debug::LogWarning("Animator on '" + gameObject().name() + "' has no parameter '" + name +
                        "' of that type");
    }
    return -1;
  }
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  EnsureValues();
  if (int i = Parameter(name, AnimatorControllerParameterType::Bool); i >= 0) values_[i].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  const int i = Parameter(name, AnimatorControllerParameterType::Bool);
  // The getters are const and cannot call EnsureValues, so they check the index against values_,
  // which may be shorter than the parameter list.
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[i].b;
}
void Animator::SetFloat(const std::string& name, float value) {
  EnsureValues();
  if (int i = Parameter(name, AnimatorControllerParameterType::Float); i >= 0) values_[i].f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const int i = Parameter(name, AnimatorControllerParameterType::Float);
  return i >= 0 && i < static_cast<int>(values_.size()) ? values_[i].f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  EnsureValues();
  if (int i = Parameter(name, AnimatorControllerParameterType::Int); i >= 0) values_[i].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  const int i = Parameter(name, AnimatorControllerParameterType::Int);
  return i >= 0 && i < static_cast<int>(values_.size()) ? values_[i].i : 0;
}
// A trigger is stored as a bool that Step clears when it takes a transition conditioned on it; it
// can stay set over many frames before that.
void Animator::SetTrigger(const std::string& name) {
  EnsureValues();
  if (int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0)
    values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  EnsureValues();
  if (int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0)
    values_[i].b = false;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  if (!controller_) return;
  const int s = controller_->FindState(stateName);
  if (s < 0) {
    Debug::LogWarning("Animator on '" + gameObject().name() + "' has no state '" + stateName + "'");
    return;
  }
  const auto& clip = controller_->states()[s].motion;
  // A normalised 0.5 in a clip of 2 seconds enters at 1 second, and Enter also fires the events
  // from 0 up to there. Playing the current state restarts it.
  Enter(s, clip ? normalizedTime * clip->length() : 0);
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return controller_ && state_ >= 0 ? controller_->states()[state_].name : none;
}

bool Animator::IsInState(const std::string& stateName) const {
  return currentStateName() == stateName;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const auto& clip = controller_->states()[state_].motion;
  // Without a clip, or with one of no length, the state counts as fully played, so an exit time of
  // 1 passes at once.
  if (!clip || clip->length() <= 0) return 1;
  return time_ / clip->length();
}

bool Animator::isPlaying() const {
  if (!controller_ || state_ < 0) return false;
  const auto& clip = controller_->states()[state_].motion;
  if (!clip) return false;
  return clip->isLooping() || time_ < clip->length();
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  // An empty condition list holds, leaving the exit time, if there is one, to decide.
  for (const auto& c : t.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    // An unknown parameter blocks the transition. Step relies on this when it uses the index
    // unchecked to clear triggers.
    if (i < 0) return false;
    const Value& v = values_[i];
    const auto type = controller_->parameters()[i].type;
    const float number =
        type == AnimatorControllerParameterType::Float ? v.f : static_cast<float>(v.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  // Sampling comes before the events so that callbacks see the new pose and their own changes are
  // not overwritten by it.
  Sample();
  // FireEvents leaves out its lower bound, so the interval starts just below zero; starting at 0
  // would skip events placed at time 0.
  if (const auto& clip = controller_->states()[state_].motion)
    clip->FireEvents(gameObject(), -1e-6f, time_, clip->wrapMode());
}

void Animator::Sample() {
  if (!controller_ || state_ < 0) return;
  if (const auto& clip = controller_->states()[state_].motion)
    clip->SampleAnimation(gameObject(), time_);
}

void Animator::Step(float deltaTime) {
  if (!controller_ || controller_->states().empty()) return;
  // Clip events run game code, which may swap the controller under us.
  const std::shared_ptr<AnimatorController> keep = controller_;
  EnsureValues();
  if (state_ < 0) Enter(controller_->defaultState(), 0);
  const AnimatorState& current = controller_->states()[state_];
  const float before = time_;
  // The time is left unwrapped because FireEvents counts laps from it and normalizedTime is meant
  // to run past 1.
  time_ += deltaTime * speed_ * current.speed;
  if (current.motion)
    current.motion->FireEvents(gameObject(), before, time_, current.motion->wrapMode());
  if (state_ < 0 || !controller_) return;  // an event may have replaced the controller

  // One transition per step, checked in the order the controller lists them,
  // so what a template means does not depend on the frame rate.
  const auto& states = controller_->states();
  for (const auto& t : controller_->transitions()) {
    const bool fromAny = t.from.empty();
    if (!fromAny && t.from != states[state_].name) continue;
    const int target = controller_->FindState(t.to);
    if (target < 0) continue;
    if (fromAny && target == state_ && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Only the transition taken uses up its triggers, and it does so before Enter, so a trigger
    // set by an event at the start of the new state survives.
    for (const auto& c : t.conditions) {
      const int i = controller_->FindParameter(c.parameter);
      if (controller_->parameters()[i].type == AnimatorControllerParameterType::Trigger)
        values_[i].b = false;
    }
    // The new state starts at 0; time played beyond the exit point is not carried over.
    Enter(target, 0);
    return;
  }
  // Reached only when no transition fired, so a state being left is not applied once more.
  Sample();
}

void Animator::Start() {
  // Enters a state here only if none was entered earlier, for example when the controller had no
  // states yet as it was set.
  if (controller_ && state_ < 0 && !controller_->states().empty())
    Enter(controller_->defaultState(), 0);
}

void Animator::Update() { Step(unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace qv
