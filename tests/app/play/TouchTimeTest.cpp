// Taps between frames. At 60 frames a second a tap lands up to a frame before
// the frame that reads it: judged at its own moment it keeps its true
// deviation at any frame rate; judged at the frame's chart time (the player's
// other choice, stored as its own preference) it carries the frame's error.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ChartPlay.h"
#include "engine/io/Application.h"
#include "engine/io/File.h"
#include "game/chart/QvTqv.h"
#include "game/data/TouchTimePreference.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Notes on the 60 fps frame grid of the chart clock (which runs from the song's
// start in whole frames), taps 3, 7 and 12 ms after the start of the frame before each.
constexpr double kFrame = 1.0 / 60.0;
const std::vector<double> kNotes = {2.0, 3.0, 4.0};
const std::vector<double> kAfterFrameStart = {0.003, 0.007, 0.012};

double TapTime(std::size_t i) { return kNotes[i] - kFrame + kAfterFrameStart[i]; }
// Positive: the tap came before the note.
double TrueDeviationMs(std::size_t i) { return (kNotes[i] - TapTime(i)) * 1000.0; }

std::string Chart() {
  Map::QvTqv map = Map::QvTqv::MakeNew("", "no-such-song.ogg");
  map.TrackQv.emplace_back();
  for (double t : kNotes) {
    Map::IntegralNote_QV group;
    group.MasterNote.JudgeTime = static_cast<float>(t);
    group.MasterNote.Type = Map::NoteType::Tap;
    map.TrackQv[0].NoteList.push_back(group);
  }
  return map.Save();
}

std::string Taps() {
  std::string out = "[";
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const std::string t = std::to_string(TapTime(i)), up = std::to_string(TapTime(i) + 0.05);
    out += std::string(i ? "," : "") + "{\"t\":" + t +
           ",\"finger\":0,\"phase\":\"began\",\"angle\":0},{\"t\":" + up +
           ",\"finger\":0,\"phase\":\"ended\",\"angle\":0}";
  }
  return out + "]";
}

struct TimingCase {
  int fps;
  bool atTouchTime;
};

class TouchTime : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TouchTime, SubFrameTapsAreJudgedAtTheirOwnMomentOrAtTheFramesAsChosen) {
  const TimingCase c = GetParam();
  qv::testing::TempDir home;
  ASSERT_TRUE(qv::Application::Init({"--data-dir", home.path()}).ok);
  ASSERT_TRUE(QV::Global::TouchTimePreference::Store(c.atTouchTime).ok);
  const std::string chart = (fs::path(home.path()) / "chart.json").string();
  const std::string input = (fs::path(home.path()) / "taps.json").string();
  ASSERT_TRUE(qv::File::WriteAllText(chart, Chart()).ok);
  ASSERT_TRUE(qv::File::WriteAllText(input, Taps()).ok);

  qv::app::ChartPlayRequest request;
  request.chart = chart;
  request.input = input;
  request.headless = true;
  request.fps = c.fps;
  const qv::app::ChartPlayOutcome outcome = qv::app::PlayChart(request);
  ASSERT_EQ(outcome.error, "");
  ASSERT_TRUE(outcome.ended);
  const std::vector<int32_t>& judged = outcome.result.judgeList;
  ASSERT_EQ(judged.size(), kNotes.size());
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    SCOPED_TRACE("tap " + std::to_string(i));
    if (c.atTouchTime) {
      EXPECT_LT(std::fabs(judged[i] - TrueDeviationMs(i)), 1.0) << "true " << TrueDeviationMs(i);
    } else {
      // Read by the frame on the note's time: the whole error of the frame.
      EXPECT_EQ(judged[i], 0) << "true " << TrueDeviationMs(i);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, TouchTime,
                         ::testing::Values(TimingCase{60, true}, TimingCase{60, false},
                                           TimingCase{144, true}, TimingCase{1000, true}));

}  // namespace
