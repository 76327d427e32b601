// Plays one after another in one process, as a player goes from chart to
// chart: each must come out exactly as the same play does in a process of its
// own (the recordings of tests/data/oracle, which RecordedPlays checks against
// fresh runs of the executable), so nothing of one play leaks into the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ChartPlay.h"
#include "engine/io/Application.h"
#include "engine/io/File.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kOracle = fs::path(QV_TESTS_DATA_DIR) / "oracle";

struct Play {
  const char* chart;
  bool touches;
};

std::string Recorded(const Play& p) {
  // Taps are judged at their own moment here, as in a fresh play by default.
  const std::string file = std::string(p.chart) + (p.touches ? ".touchtime.json" : ".auto.json");
  return qv::File::ReadAllText((kOracle / "recorded" / file).string()).value_or("<missing>");
}

TEST(TwoPlays, PlaysInOneProcessMatchEachInAFreshProcess) {
  qv::testing::TempDir home;
  ASSERT_TRUE(qv::Application::Init({"--data-dir", home.path()}).ok);
  // Two different charts, the second one twice, then the first again by
  // itself: judgements, score, combo, clock values and registries all have
  // to start over each time.
  const Play plays[] = {
      {"Chapter1_Inkfall_Ruin", true},           {"Chapter1_Paper_Lantern_Illusion", true},
      {"Chapter1_Paper_Lantern_Illusion", true}, {"Chapter1_Inkfall_Ruin", false},
      {"Chapter1_Inkfall_Ruin", true},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(std::string(p.chart) + (p.touches ? " with touches" : " by itself"));
    qv::app::ChartPlayRequest request;
    request.chart = (kOracle / "charts" / (std::string(p.chart) + ".json")).string();
    if (p.touches) request.input = (kOracle / "inputs" / (std::string(p.chart) + ".json")).string();
    request.autoPlay = !p.touches;
    request.headless = true;
    const qv::app::ChartPlayOutcome outcome = qv::app::PlayChart(request);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(qv::app::ResultJson(outcome), Recorded(p));
  }
}

}  // namespace
