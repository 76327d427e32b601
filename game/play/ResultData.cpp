/*
 * Sorts a play's deviations into the five result counters.
 */
#include "game/play/ResultData.h"

#include <cmath>

#include "game/play/PlayConstants.h"

namespace QV::Data {

using QV::Gameplay::PlayConstants;

void ResultData::Tally(const std::vector<int32_t>& deviations) {
  for (int32_t d : deviations) {
    // Early and late count alike: -90 becomes 90, misses the 80 bound and lands in Twist.
    const float m = std::fabs(static_cast<float>(d));
    if (m <= PlayConstants::MasterMs) {
      ++Neregol;
    } else if (m <= PlayConstants::BestMs) {
      ++Ruin;
    } else if (m <= PlayConstants::GoodMs) {
      ++Twist;
    } else if (m <= PlayConstants::BadMs) {
      ++Illusion;
    } else {
      ++Reality;
    }
  }
}

}  // namespace QV::Data
