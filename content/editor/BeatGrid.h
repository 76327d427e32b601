#pragma once
#include <vector>

#include "game/chart/TimingPoint_QV.h"

namespace QV::Editor {

// The beat grid a chart's timing points draw: every beat of every tempo, cut
// into `division` steps, and the bar lines every `Beat` beats. Notes placed
// by the mouse land on it.
class BeatGrid {
public:
  struct Line {
    float time = 0;
    bool beat = false;  // a whole beat, not a step between beats
    bool bar = false;   // the first beat of a bar
  };

  // Timing points in any order; those with no tempo are left out, and a
  // chart with none gets one beat a second from 0.
  explicit BeatGrid(std::vector<Map::TimingPoint_QV> points, int division = 4);

  int division() const { return division_; }
  void SetDivision(int division) { division_ = division < 1 ? 1 : division; }
  // The grid time nearest to `time`; before the first timing point the first
  // tempo runs backwards.
  float Snap(float time) const;
  // The step of the grid at `time`, in seconds.
  float StepAt(float time) const;
  // The tempo at `time`.
  const Map::TimingPoint_QV& PointAt(float time) const;
  // Every grid line from `from` to `to`, oldest first, into `out` (cleared
  // first, so a caller can keep one list from frame to frame).
  void Lines(float from, float to, std::vector<Line>& out) const;

private:
  std::size_t Segment(float time) const;
  std::vector<Map::TimingPoint_QV> points_;
  int division_;
};

}  // namespace QV::Editor
