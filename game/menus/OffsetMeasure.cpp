/*
 * Turns tap times into errors against a click grid and condenses them into one offset. AddTap
 * stores the raw errors and drops none; the statistics filter them afresh on each call, so a tap
 * left out now can count later when the median moves.
 */
#include "game/menus/OffsetMeasure.h"

#include <algorithm>
#include <cmath>

namespace QV::GameUI::Offset {

// A period of zero or less becomes 1, as it is divided by. A loop that ends before the first click
// is stored as 0, meaning no loop.
OffsetMeasure::OffsetMeasure(double period, double firstClick, double loopLength)
    : period_(period > 0 ? period : 1.0),
      firstClick_(firstClick),
      loop_(loopLength > firstClick ? loopLength : 0) {}

double OffsetMeasure::NearestClick(double t) const {
  const double k = std::max(0.0, std::round((t - firstClick_) / period_));
  double click = firstClick_ + k * period_;
  if (loop_ <= 0) return click;
  // A loop need not be a whole number of beats: near its seam the nearest
  // click may be the last one of this pass or the first one of the next.
  const double last = firstClick_ + std::floor((loop_ - firstClick_) / period_ - 1e-9) * period_;
  // The 1e-9 above keeps a click lying exactly on the loop's end out of this pass. With period 0.6
  // and loop 19.2, the last click is 18.6; a tap at 19.1 rounds to 19.2, is capped to 18.6, then
  // matches the next pass's first click at 19.2, 100 ms early.
  if (click > last) click = last;
  const double candidates[] = {click, firstClick_ + loop_, last - loop_};
  double best = click;
  for (double c : candidates)
    if (std::fabs(t - c) < std::fabs(t - best)) best = c;
  return best;
}

float OffsetMeasure::AddTap(double tapTime) {
  const double error = (tapTime - NearestClick(tapTime)) * 1000.0;
  errors_.push_back(static_cast<float>(error));
  return errors_.back();
}

// Takes a copy because nth_element reorders it. For an even count the lower middle is the largest
// value before mid: 10, 20, 30, 40 gives (20 + 30) / 2 = 25.
float OffsetMeasure::MedianOf(std::vector<float> values) {
  if (values.empty()) return 0.0f;
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + mid, values.end());
  const float upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  const float lower = *std::max_element(values.begin(), values.begin() + mid);
  return (lower + upper) * 0.5f;
}

float OffsetMeasure::Centre() const { return MedianOf(errors_); }

bool OffsetMeasure::IsOutlier(float errorMs) const {
  return std::fabs(errorMs - Centre()) > OutlierMs;
}

// For errors 10, 20 and 300 the centre is 20, so 300 is dropped and Median returns 15.
std::vector<float> OffsetMeasure::Kept() const {
  const float centre = Centre();
  std::vector<float> kept;
  kept.reserve(errors_.size());
  for (float e : errors_)
    if (std::fabs(e - centre) <= OutlierMs) kept.push_back(e);
  return kept;
}

std::size_t OffsetMeasure::KeptCount() const { return Kept().size(); }

float OffsetMeasure::Median() const { return MedianOf(Kept()); }

float OffsetMeasure::Spread() const {
  const std::vector<float> kept = Kept();
  if (kept.size() < 2) return 0.0f;
  double mean = 0;
  for (float e : kept) mean += e;
  mean /= static_cast<double>(kept.size());
  double sum = 0;
  for (float e : kept) sum += (e - mean) * (e - mean);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(kept.size())));
}

}  // namespace QV::GameUI::Offset
