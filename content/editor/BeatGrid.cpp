/*
 * Turns timing points into grid times. The constructor filters and sorts the points so that at
 * least one usable tempo remains, and the lookups rest on that: Segment finds the point in force,
 * and steps are counted from that point's own time.
 */
#include "content/editor/BeatGrid.h"

#include <algorithm>
#include <cmath>

namespace QV::Editor {

BeatGrid::BeatGrid(std::vector<Map::TimingPoint_QV> points, int division)
    : division_(division < 1 ? 1 : division) {
  for (const Map::TimingPoint_QV& p : points)
    if (p.Bpm > 0 && std::isfinite(p.Bpm) && std::isfinite(p.Time)) points_.push_back(p);
  if (points_.empty()) points_.push_back(Map::TimingPoint_QV::Default());
  std::stable_sort(points_.begin(), points_.end(),
                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
}

std::size_t BeatGrid::Segment(float time) const {
  std::size_t i = 0;
  while (i + 1 < points_.size() && points_[i + 1].Time <= time) ++i;
  return i;
}

const Map::TimingPoint_QV& BeatGrid::PointAt(float time) const { return points_[Segment(time)]; }

float BeatGrid::StepAt(float time) const {
  return 60.0f / PointAt(time).Bpm / static_cast<float>(division_);
}

float BeatGrid::Snap(float time) const {
  const std::size_t i = Segment(time);
  const Map::TimingPoint_QV& p = points_[i];
  const float step = 60.0f / p.Bpm / static_cast<float>(division_);
  // With a point at 0, 120 Bpm and division 4, a step is 0.125 s, so 0.30 is 2.4 steps and snaps
  // to 0.25.
  float snapped = p.Time + std::round((time - p.Time) / step) * step;
  // A tempo change is itself a grid line: the last step of a segment never
  // runs past it.
  if (i + 1 < points_.size()) {
    const float next = points_[i + 1].Time;
    if (snapped > next || std::fabs(time - next) < std::fabs(time - snapped)) snapped = next;
  }
  return snapped;
}

void BeatGrid::Lines(float from, float to, std::vector<Line>& out) const {
  out.clear();
  if (!(to >= from)) return;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const Map::TimingPoint_QV& p = points_[i];
    const float end = i + 1 < points_.size() ? points_[i + 1].Time : to;
    // Only the first segment reaches back before its own point, where k is negative.
    const float start = i == 0 ? std::min(p.Time, from) : p.Time;
    if (end < from || start > to) continue;
    const float step = 60.0f / p.Bpm / static_cast<float>(division_);
    const int beatsPerBar = p.Beat >= 1 ? static_cast<int>(p.Beat) : 4;
    long k = static_cast<long>(std::ceil((std::max(from, start) - p.Time) / step - 1e-4f));
    for (;; ++k) {
      const float t = p.Time + static_cast<float>(k) * step;
      // A segment stops just short of the next point, which draws that line itself, so the shared
      // time is not listed twice.
      if (t > to + 1e-4f || (i + 1 < points_.size() && t >= end - 1e-4f)) break;
      const bool beat = k % division_ == 0;
      const long beatIndex = k / division_;
      out.push_back({t, beat, beat && beatIndex % beatsPerBar == 0});
    }
  }
}

}  // namespace QV::Editor
