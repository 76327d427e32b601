#pragma once

namespace QV::Gameplay {

// The result counts and the final score use the judgement windows in
// milliseconds with inclusive bounds. They are the same windows the live
// judgement uses, in seconds there; keep the two in step.
struct JudgeWindows {
  static constexpr float Master = 0.04f;
  static constexpr float Best = 0.08f;
  static constexpr float Good = 0.12f;
  static constexpr float Bad = 0.14f;
  static constexpr float MasterMs = Master * 1000.0f;
  static constexpr float BestMs = Best * 1000.0f;
  static constexpr float GoodMs = Good * 1000.0f;
  static constexpr float BadMs = Bad * 1000.0f;
};

}  // namespace QV::Gameplay
