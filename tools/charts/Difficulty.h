#pragma once
#include "game/chart/QvTqv.h"

namespace qvtools {

// The difficulty constant of a chart, worked out from its notes alone so that
// every chart is rated by one rule (content/catalogue/README.md shows it):
//
//   weight of a note: Tap 1.0, Flick 1.2, Hold head 1.1, Hold body 0.4,
//                     Drag head 0.6, Drag body 0.3, Slick 0.5, Select 0
//   E = sum of weights / playing time (first to last note, at least 10 s)
//   P = the largest sum of weights in any 4-second window / 4
//   C = share of notes that share their time with another note
//   K = number of different kinds in the chart
//   constant = clamp(-0.8 + 1.9 E + 0.35 (P - E) + 6 C + 0.1 K, 1, 15.9), to one decimal
//
// E says how busy the whole chart is, P how hard its hardest stretch is, C
// how often both hands must land at once, and K how much there is to read.
class Difficulty {
public:
  struct Facts {
    double weighted = 0;  // sum of weights
    double seconds = 0;   // playing time used for E
    double density = 0;   // E
    double peak = 0;      // P
    double chords = 0;    // C
    int kinds = 0;        // K
    int notes = 0;
  };
  static Facts Measure(const Map::QvTqv& chart);
  static float Constant(const Facts& facts);
  static float Of(const Map::QvTqv& chart) { return Constant(Measure(chart)); }
  static double Weight(const Map::Note_QV& note);
};

}  // namespace qvtools
