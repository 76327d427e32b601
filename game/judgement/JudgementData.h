#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"

namespace QV::Data {

// A set of judgement ranges as a data asset can carry them, in ms. Play
// itself judges by the note windows; this is what a tuning asset would say.
class JudgementData {
public:
  int32_t marvelousRange = 40;
  int32_t perfectRange = 80;
  int32_t goodRange = 120;
  int32_t badRange = 140;
  qv::Vector2 heightRange = qv::Vector2(3, 3);
  qv::Vector2 widthRange = qv::Vector2(14, 14);

  float MarvelousRange() const { return static_cast<float>(marvelousRange) / 1000.0f; }
  float PerfectRange() const { return static_cast<float>(perfectRange) / 1000.0f; }
  float GoodRange() const { return static_cast<float>(goodRange) / 1000.0f; }
  float BadRange() const { return static_cast<float>(badRange) / 1000.0f; }
  float UpSideRange() const { return heightRange.x; }
  float DownSideRange() const { return heightRange.y; }
  float LeftSideRange() const { return widthRange.x; }
  float RightSideRange() const { return widthRange.y; }
};

}  // namespace QV::Data
