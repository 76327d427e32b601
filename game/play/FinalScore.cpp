#include "game/play/FinalScore.h"

#include <cmath>

#include "game/play/PlayConstants.h"

namespace QV::Gameplay {

int32_t FinalScore::RealScoreUpdate(const std::vector<int32_t>& judgedDeviation) {
  const auto count = static_cast<int32_t>(judgedDeviation.size());
  if (count == 0) return 0;
  const int32_t perNote = MaxScore / count;
  int32_t sum = 0;
  int32_t streak = 0;
  bool clean = true;
  for (int32_t d : judgedDeviation) {
    const float m = std::fabs(static_cast<float>(d));
    if (m <= PlayConstants::BestMs) {
      sum += perNote;
      ++streak;
    } else if (m <= PlayConstants::GoodMs) {
      clean = false;
      const float u = m / PlayConstants::GoodMs;
      // A good judgement after a long clean run is worth more (quadratic
      // falloff) than one after a short run (linear falloff).
      if (streak < 20) {
        const auto h =
            static_cast<int32_t>(static_cast<float>(perNote) - u * static_cast<float>(perNote));
        sum += h / 2;
      } else {
        const auto q =
            static_cast<int32_t>(static_cast<float>(perNote) - u * u * static_cast<float>(perNote));
        sum += (q / 3) * 2;
      }
      streak = 0;
    } else {
      clean = false;
      streak = 0;
    }
  }
  // Integer division leaves a clean play a few points short; it earns the
  // full score without depending on the note count.
  return clean ? MaxScore : sum;
}

float FinalScore::NeregolDreamValue(int32_t score, float level) {
  const float s = static_cast<float>(score);
  if (score >= MaxScore) return (0.5f + 0.5f * (s - 950000.0f) / 50000.0f) * level;
  if (score >= 950000) {
    const float x = (s - 950000.0f) / 50000.0f;
    return (0.5f + 0.5f * (x * x)) * level;
  }
  return (s / 1000000.0f * 0.5f) * level;
}

int32_t FinalScore::ScoreMark(int32_t score) {
  const double x = static_cast<double>(score) / 100000.0;
  if (x < 8.0) return 0;
  if (x < 9.0) return 1;
  if (x < 9.4) return 2;
  if (x < 9.6) return 3;
  if (x < 9.9) return 4;
  return 5;
}

}  // namespace QV::Gameplay
