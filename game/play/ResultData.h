#pragma once
#include <cstdint>
#include <vector>

namespace QV::Data {

// The outcome of one play, carried from the play screen to the result screen
// and the records. The counters are named after the tiers, worst judgement
// (Reality) to best (Neregol).
class ResultData {
public:
  int32_t Score = 0;
  float NDK = 0;  // never read; kept so the record has its full shape
  int32_t Reality = 0;
  int32_t Illusion = 0;
  int32_t Twist = 0;
  int32_t Ruin = 0;
  int32_t Neregol = 0;
  float ND = 0;
  // The play's deviations in milliseconds, in judgement order. Held by value:
  // a later play reusing the conductor's list must not rewrite this result.
  std::vector<int32_t> judgeList;

  int32_t PerfectNum() const { return Ruin + Neregol; }
  int32_t GreatNum() const { return Twist; }
  int32_t BadNum() const { return Illusion; }
  int32_t MissNum() const { return Reality; }

  // Sorts deviations into the five counters (adding to what is there).
  // Bounds are inclusive, so a miss (154) is Reality and an automatic
  // judgement (41) is Ruin.
  void Tally(const std::vector<int32_t>& deviations);
};

}  // namespace QV::Data
