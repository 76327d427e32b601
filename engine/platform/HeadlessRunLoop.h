#pragma once

#include "engine/platform/RunLoop.h"

namespace qv {

class ScriptedInput;

// Frames on a virtual clock: each lasts exactly `delta` seconds and nothing
// ever sleeps, so a whole chart plays in a blink and every run repeats to the bit.
// Real time since startup reads this clock while the loop exists.
class HeadlessRunLoop : public RunLoop {
public:
  explicit HeadlessRunLoop(double delta = 1.0 / 60.0);
  ~HeadlessRunLoop() override;
  HeadlessRunLoop(const HeadlessRunLoop&) = delete;
  HeadlessRunLoop& operator=(const HeadlessRunLoop&) = delete;

  // Not owned; fed at the start of every frame with that frame's time. nullptr for none.
  void SetScriptedInput(ScriptedInput* input) { input_ = input; }
  double delta() const { return delta_; }
  // Virtual seconds since the loop started, at the start of the current frame.
  double virtualTime() const;

  bool RunFrame() override;

private:
  double delta_;
  ScriptedInput* input_ = nullptr;
};

}  // namespace qv
