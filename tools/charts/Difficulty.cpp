/*
 * Rates a finished chart in two steps. Measure flattens the tracks into one list of time and
 * weight pairs and sums them up as Facts, and Constant turns those Facts into a single number.
 * Nothing is kept between calls, so equal charts get equal ratings.
 */
#include "tools/charts/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace qvtools {

using Map::NoteType;

double Difficulty::Weight(const Map::Note_QV& n) {
  switch (n.Type) {
    case NoteType::Tap: return 1.0;
    case NoteType::Flick: return 1.2;
    case NoteType::Hold: return n.IsHoldBody ? 0.4 : 1.1;
    case NoteType::Drag: return n.IsHoldBody ? 0.3 : 0.6;
    case NoteType::Slick: return 0.5;
    default: return 0.0;  // a Select note is never touched
  }
}

Difficulty::Facts Difficulty::Measure(const Map::QvTqv& chart) {
  Facts f;
  std::vector<std::pair<float, double>> notes;  // time, weight
  std::map<float, int> atTime;
  std::set<NoteType> kinds;
  for (const auto& track : chart.TrackQv)
    for (const auto& group : track.NoteList) {
      const Map::Note_QV& n = group.MasterNote;
      if (n.VisibleNoteLength == 0) continue;  // never placed
      // A Select note weighs nothing here but still counts in the note total, the kinds and the
      // chords.
      notes.emplace_back(n.JudgeTime, Weight(n));
      ++atTime[n.JudgeTime];
      kinds.insert(n.Type);
    }
  f.notes = static_cast<int>(notes.size());
  if (notes.empty()) return f;
  // Notes arrive track by track; the time span and the window below both need them in time order.
  std::sort(notes.begin(), notes.end());
  for (const auto& [t, w] : notes) f.weighted += w;
  f.seconds = std::max(10.0, static_cast<double>(notes.back().first - notes.front().first));
  f.density = f.weighted / f.seconds;
  // The heaviest 4-second stretch, with windows starting at each note.
  double window = 0;
  size_t end = 0;
  for (size_t start = 0; start < notes.size(); ++start) {
    // `end` only moves forward, so `window` holds the weights from `start` up to `end`. A note
    // exactly 4 s later falls outside.
    while (end < notes.size() && notes[end].first < notes[start].first + 4.0f)
      window += notes[end++].second;
    f.peak = std::max(f.peak, window / 4.0);
    window -= notes[start].second;
  }
  int shared = 0;
  for (const auto& [t, count] : atTime)
    if (count > 1) shared += count;
  // Each member counts: one pair among 10 notes gives 0.2.
  f.chords = static_cast<double>(shared) / f.notes;
  f.kinds = static_cast<int>(kinds.size());
  return f;
}

float Difficulty::Constant(const Facts& f) {
  if (f.notes == 0) return 1.0f;
  const double raw =
      -0.8 + 1.9 * f.density + 0.35 * (f.peak - f.density) + 6.0 * f.chords + 0.1 * f.kinds;
  const double clamped = std::clamp(raw, 1.0, 15.9);
  return static_cast<float>(std::round(clamped * 10.0) / 10.0);
}

}  // namespace qvtools
