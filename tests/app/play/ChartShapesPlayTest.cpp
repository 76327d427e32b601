// The chart shapes the play-cost benchmarks time, played (small) to the end:
// a huge track key, many tracks, tracks of one note each, taps at one instant
// and a long drag chain each come out exactly as a plain chart of the same
// notes does, every note judged once and the play ending by itself.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/ChartPlay.h"
#include "engine/io/Application.h"
#include "tests/support/ChartShapes.h"
#include "tests/support/TempDir.h"

namespace {

using qv::testing::ChartShapes;

struct ShapeCase {
  const char* name;
  int notes;
  Map::QvTqv shape;
};

std::string PlayAuto(const Map::QvTqv& chart, const std::string& path) {
  {
    std::ofstream out(path);
    out << chart.Save();
  }
  qv::app::ChartPlayRequest request;
  request.chart = path;
  request.autoPlay = true;
  request.headless = true;
  const qv::app::ChartPlayOutcome outcome = qv::app::PlayChart(request);
  EXPECT_EQ(outcome.error, "");
  return qv::app::ResultJson(outcome);
}

TEST(ChartShapesPlay, EachShapePlaysLikeItsPlainTwin) {
  qv::testing::TempDir home;
  ASSERT_TRUE(qv::Application::Init({"--data-dir", home.path()}).ok);
  constexpr float kSeconds = 12.0f;
  const ShapeCase cases[] = {
      {"largest key", 80, ChartShapes::HugeKey(80, 8, kSeconds, 2147483647)},
      {"key two billion", 80, ChartShapes::HugeKey(80, 8, kSeconds, 2000000000)},
      {"lowest key", 80, ChartShapes::HugeKey(80, 8, kSeconds, -2147483647 - 1)},
      {"a track per two notes", 400, ChartShapes::Plain(400, 200, kSeconds)},
      // Each track's only note comes after the tracks before it have run out.
      {"a track per note", 80, ChartShapes::Plain(80, 80, kSeconds)},
      {"all at one instant", 400, ChartShapes::Simultaneous(400, 8, kSeconds)},
      {"one drag chain", 400, ChartShapes::DragChain(400, kSeconds)},
  };
  const std::string dir = home.path();
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain =
        PlayAuto(ChartShapes::Plain(c.notes, 8, kSeconds), dir + "/plain.json");
    // The twin itself: every note judged on time, once, and the play over.
    std::string list;
    for (int i = 0; i < c.notes; ++i) list += i ? ", 41" : "41";
    EXPECT_NE(plain.find("\"ended\": true, \"score\": 1000000,"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\"judgeList\": [" + list + "]"), std::string::npos) << plain;
    EXPECT_EQ(PlayAuto(c.shape, dir + "/shape.json"), plain);
  }
}

}  // namespace
