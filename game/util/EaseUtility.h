#pragma once
#include "game/util/Ease.h"

namespace QV::Utils {

// Eased progress for interface motion. Kept apart from the chart easing so a
// menu tween can never change how a chart plays.
class EaseUtility {
public:
  // Progress 0..1 at `time` within `duration`; a zero duration is already done.
  static float Evaluate(Ease easeType, float time, float duration);
  // Reads only the stretch of the curve between the normalised positions
  // startRange and endRange, rescaled to run from 0 to 1. Equal ends divide by
  // zero; callers pass distinct ends.
  static float Evaluate(Ease easeType, float time, float duration, float startRange,
                        float endRange);

  class Bounce {
  public:
    // The two trailing arguments are accepted for call-site symmetry and ignored.
    static float EaseIn(float time, float duration, float unusedOvershootOrAmplitude = 0,
                        float unusedPeriod = 0);
    static float EaseOut(float time, float duration, float unusedOvershootOrAmplitude = 0,
                         float unusedPeriod = 0);
    static float EaseInOut(float time, float duration, float unusedOvershootOrAmplitude = 0,
                           float unusedPeriod = 0);
  };
};

}  // namespace QV::Utils
