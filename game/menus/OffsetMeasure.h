#pragma once

#include <cstddef>
#include <vector>

namespace QV::GameUI::Offset {

// The arithmetic of the offset screen: each tap is matched to the nearest
// click, and the player's offset is the median of those errors. A stray tap
// (a second finger, a tap while looking away) must not move the result, so
// taps more than OutlierMs from the median of all taps are left out; the
// median of the rest is what "Apply" stores.
class OffsetMeasure {
public:
  static constexpr float OutlierMs = 150.0f;
  static constexpr std::size_t MinTaps = 16;

  // Clicks at firstClick + k * period seconds, k = 0, 1, 2 ... With a loop
  // length the clicks repeat from the start every loopLength seconds, and tap
  // times are positions inside the loop.
  OffsetMeasure(double period, double firstClick, double loopLength = 0);

  // The tap's error in milliseconds against its nearest click: positive when
  // late, the sign the music offset setting uses. Taps before the first click
  // count against the first click.
  float AddTap(double tapTime);
  // The click nearest to a tap time.
  double NearestClick(double tapTime) const;
  void Clear() { errors_.clear(); }

  double period() const { return period_; }
  double firstClick() const { return firstClick_; }
  const std::vector<float>& errors() const { return errors_; }
  std::size_t TapCount() const { return errors_.size(); }
  // Taps the median is taken over (the outliers left out).
  std::size_t KeptCount() const;
  // Whether this error is left out of the result.
  bool IsOutlier(float errorMs) const;
  // 0 before the first tap.
  float Median() const;
  // Standard deviation of the kept taps around their mean, in ms; 0 below two taps.
  float Spread() const;
  bool Enough() const { return KeptCount() >= MinTaps; }

  static float MedianOf(std::vector<float> values);

private:
  float Centre() const;
  std::vector<float> Kept() const;

  double period_;
  double firstClick_;
  double loop_;
  std::vector<float> errors_;
};

}  // namespace QV::GameUI::Offset
