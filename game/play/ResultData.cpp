#include "game/play/ResultData.h"

#include <cmath>

#include "game/play/JudgeWindows.h"

using QV::Gameplay::JudgeWindows;

namespace QV::Data {

void ResultData::Tally(const std::vector<int32_t>& deviations) {
  for (int32_t d : deviations) {
    const float m = std::fabs(static_cast<float>(d));
    if (m <= JudgeWindows::MasterMs) {
      ++Neregol;
    } else if (m <= JudgeWindows::BestMs) {
      ++Ruin;
    } else if (m <= JudgeWindows::GoodMs) {
      ++Twist;
    } else if (m <= JudgeWindows::BadMs) {
      ++Illusion;
    } else {
      ++Reality;
    }
  }
}

}  // namespace QV::Data
