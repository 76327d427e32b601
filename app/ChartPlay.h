#pragma once
#include <cstdint>
#include <string>

#include "game/play/ResultData.h"

namespace qv::app {

// One play of one chart file, the way `quillverse play` runs it: the gameplay
// scene's stage on a fresh play session, a three-second count-in, the song
// (or silence), and touches from a script or taken automatically.
// How long past the song's end a play may take to finish before it is called off.
inline constexpr float kEndGraceSeconds = 10.0f;

struct ChartPlayRequest {
  std::string chart;
  // Empty: the chart's own song file, beside the chart.
  std::string song;
  // A touch script (qv::ScriptedInput's format, times in chart seconds).
  std::string input;
  bool autoPlay = false;
  bool headless = false;
  int fps = 60;
};

struct ChartPlayOutcome {
  // Why the play could not run at all; empty when it ran.
  std::string error;
  bool ended = false;
  // The player closed the window before the end.
  bool left = false;
  QV::Data::ResultData result;
  int32_t noteSum = 0;
  int32_t maxCombo = 0;
};

// Runs the play to its end (or until it is called off well after the song),
// then clears the scene. Application::Init must have run.
ChartPlayOutcome PlayChart(const ChartPlayRequest& request);

// The outcome as one line of JSON, and as lines for a reader.
std::string ResultJson(const ChartPlayOutcome& outcome);
std::string ResultLines(const ChartPlayOutcome& outcome);

}  // namespace qv::app
