#pragma once
#include <cstdint>
#include <vector>

namespace QV::Gameplay {

// The final score and the rating of a play, recomputed from its deviations.
// Both the end of a play and the records store score with this one function,
// so a stored best and a fresh play are always compared on the same scale.
class FinalScore {
public:
  static constexpr int32_t MaxScore = 1000000;

  // 0..1,000,000; an empty list scores 0 and a play with every judgement
  // within the Best window scores the full 1,000,000 outright.
  static int32_t RealScoreUpdate(const std::vector<int32_t>& judgedDeviation);

  // The play's rating from its final score and the chart's difficulty
  // constant (the chart header's NeregolDreamLevel).
  static float NeregolDreamValue(int32_t score, float neregolDreamLevel);

  // The score mark 0..5 shown beside a score: marks 1 to 5 start at 800,000,
  // 900,000, 940,000, 960,000 and 990,000.
  static int32_t ScoreMark(int32_t score);
};

}  // namespace QV::Gameplay
