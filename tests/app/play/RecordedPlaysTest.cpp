// Real plays of real charts, recorded once and replayed on every run: each
// chart of tests/data/oracle played by the quillverse executable, by itself
// (--auto) and with a touch script that plays along early and late and leaves
// every sixth note alone. Any change to how a play runs, from reading the
// chart to the last judgement, shows up here as a different result line.
// The touch plays are replayed twice: taps judged at their own moment (the
// default, *.touchtime.json) and, with the player's preference switched to
// the frame's chart time, as they were recorded before taps kept their
// moment (*.touches.json), which that choice must reproduce to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kOracle = fs::path(QV_TESTS_DATA_DIR) / "oracle";

// What the command printed on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

std::vector<std::string> ChartNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(kOracle / "charts"))
    names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecordedPlays, EveryChartPlaysAsRecordedByItselfAndWithTouches) {
  qv::testing::TempDir home;
  qv::testing::TempDir frameHome;
  ASSERT_TRUE(qv::File::WriteAllText((fs::path(frameHome.path()) / "prefs.json").string(),
                                     "{\"JudgeAtTouchTime\": 0}")
                  .ok);
  const std::vector<std::string> names = ChartNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string chart = (kOracle / "charts" / (name + ".json")).string();
    const std::string play =
        std::string("\"") + QV_QUILLVERSE + "\" play \"" + chart + "\" --headless --json";
    const std::string in = " --data-dir \"" + home.path() + "\"";
    const std::string inFrameHome = " --data-dir \"" + frameHome.path() + "\"";
    const std::string touches =
        " --input \"" + (kOracle / "inputs" / (name + ".json")).string() + "\"";
    const struct {
      const char* kind;
      std::string arguments;
    } plays[] = {
        {"auto", in + " --auto"}, {"touchtime", in + touches}, {"touches", inFrameHome + touches}};
    for (const auto& p : plays) {
      SCOPED_TRACE(p.kind);
      const std::optional<std::string> recorded =
          qv::File::ReadAllText((kOracle / "recorded" / (name + "." + p.kind + ".json")).string());
      ASSERT_TRUE(recorded);
      EXPECT_EQ(Output(play + p.arguments + " 2>/dev/null"), *recorded);
    }
  }
}

}  // namespace
