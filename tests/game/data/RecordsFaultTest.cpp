#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/data/DataContainers.h"
#include "tests/support/TempDir.h"

using qv::testing::TempDir;

using QV::Data::NeregolLevel;
using QV::Global::DataContainers;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> AsideFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("data.json.bad-", 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

}  // namespace

TEST(RecordsFaults, KilledWhileSavingLeavesAReadableFile) {
  TempDir dir;
  const std::string file = dir / "data.json";
  // A store big enough that a save takes a while, so the kill lands mid-write.
  DataContainers::Updata("previous", NeregolLevel::Ruin, std::vector<int32_t>(20000, 7));
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  DataContainers::Updata("previous", NeregolLevel::Ruin, std::vector<int32_t>(20000, 7));
  ASSERT_TRUE(DataContainers::Save("previous", NeregolLevel::Ruin));

  for (int round = 0; round < 4; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every save writes one consistent generation: all entries equal.
      for (int32_t gen = 1;; ++gen) {
        for (int song = 0; song < 20; ++song)
          DataContainers::Updata("song" + std::to_string(song), NeregolLevel::Twist,
                                 std::vector<int32_t>(5000, gen));
        (void)DataContainers::Save("", NeregolLevel::Twist);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 25 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string why;
    auto data = DataContainers::FromJson(ReadFile(file), &why);
    ASSERT_TRUE(data) << "round " << round << ": " << why;
    ASSERT_TRUE(data->Charts.Contains("previous"));
    // Whatever generation made it to disk, it made it there whole.
    std::optional<int32_t> gen;
    for (const auto& [song, tiers] : data->Charts) {
      if (song == "previous") continue;
      for (int32_t v : *tiers.Find(NeregolLevel::Twist)) {
        if (!gen) gen = v;
        ASSERT_EQ(v, *gen) << song;
      }
    }
  }
}

TEST(RecordsFaults, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> broken = {
      R"({"Charts":{"Inkfall":{"Ruin":[1,2,)",      // cut off
      R"({"Charts":{"Inkfall":{"Ruin":"fast"}}})",  // wrong type
      R"({"Charts":null,"Best20NDV":{}})",          // missing map
      std::string("\xff\xfe{}", 4),                 // not text
  };
  for (const std::string& text : broken) {
    TempDir dir;
    const std::string file = dir / "data.json";
    WriteFile(file, text);
    DataContainers::Updata("stale", NeregolLevel::Ruin, {1});

    testing::internal::CaptureStderr();
    ASSERT_TRUE(DataContainers::LoadOrCreate(file));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(DataContainers::Charts().empty());
    EXPECT_TRUE(DataContainers::Best20NDV().empty());
    const std::vector<std::string> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), text);  // byte for byte, nothing lost
    EXPECT_NE(log.find(aside[0]), std::string::npos) << log;
    // A fresh, readable file takes its place.
    EXPECT_EQ(ReadFile(file), R"({"Charts":{},"Best20NDV":{}})");
  }
}

TEST(RecordsFaults, TwoBadStartsInOneSecondKeepBothFiles) {
  TempDir dir;
  const std::string file = dir / "data.json";
  WriteFile(file, "first");
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  WriteFile(file, "second");
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  std::vector<std::string> contents;
  for (const std::string& f : AsideFiles(dir.path())) contents.push_back(ReadFile(f));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(RecordsFaults, AnUnwritableFolderIsAnErrorAndMemoryIsKept) {
  TempDir dir;
  const std::string folder = dir / "records";
  const std::string file = folder + "/data.json";
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  DataContainers::Updata("Inkfall", NeregolLevel::Ruin, {3, 4});
  DataContainers::UpdataBest("Inkfall", NeregolLevel::Ruin, 11.0f);
  ASSERT_TRUE(DataContainers::Save("Inkfall", NeregolLevel::Ruin));

  // The folder is replaced by a plain file: nothing can be written below it,
  // even for root.
  std::filesystem::remove_all(folder);
  WriteFile(folder, "not a folder");
  int notified = 0;
  DataContainers::UIoutput = [&] { ++notified; };
  DataContainers::Updata("Inkfall", NeregolLevel::Neregol, {9});
  qv::IoResult saved = DataContainers::Save("Inkfall", NeregolLevel::Neregol);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.error.empty());
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Ruin), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Neregol), (std::vector<int32_t>{9}));
  EXPECT_FLOAT_EQ(DataContainers::GetNeregolDreamValue(), 11.0f / 20.0f);

  // Once the folder is back, the same store saves in full.
  std::filesystem::remove(folder);
  ASSERT_TRUE(DataContainers::Save("Inkfall", NeregolLevel::Neregol));
  auto back = DataContainers::FromJson(ReadFile(file));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, DataContainers::GloablData);
}

// A play that could not be written is not forgotten: a records component
// started again on the same file (the next scene, the next menu) writes it
// instead of reading back a file that lacks it.
TEST(RecordsFaults, AnUnsavedPlayIsRetriedInsteadOfReadBack) {
  TempDir dir;
  const std::string folder = dir / "records";
  const std::string file = folder + "/data.json";
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  EXPECT_FALSE(DataContainers::HasUnsaved());
  const std::string stale = ReadFile(file);

  std::filesystem::rename(folder, dir / "away");
  WriteFile(folder, "not a folder");
  DataContainers::Updata("Inkfall", NeregolLevel::Ruin, {3, 4});
  EXPECT_FALSE(DataContainers::Save("Inkfall", NeregolLevel::Ruin));
  EXPECT_TRUE(DataContainers::HasUnsaved());

  // The file is back as it was before the play; the next start keeps the play.
  std::filesystem::remove(folder);
  std::filesystem::rename(dir / "away", folder);
  ASSERT_EQ(ReadFile(file), stale);
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  EXPECT_FALSE(DataContainers::HasUnsaved());
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Ruin), (std::vector<int32_t>{3, 4}));
  auto written = DataContainers::FromJson(ReadFile(file));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, DataContainers::GloablData);

  // With nothing unsaved, a start reads the file as usual.
  WriteFile(file, stale);
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  EXPECT_TRUE(DataContainers::GetData("Inkfall", NeregolLevel::Ruin).empty());
}

TEST(RecordsFaults, FirstStartInAnUnusableFolderReportsIt) {
  TempDir dir;
  WriteFile(dir / "blocker", "x");
  qv::IoResult created = DataContainers::LoadOrCreate(dir / "blocker/data.json");
  EXPECT_FALSE(created);
  DataContainers::Updata("Inkfall", NeregolLevel::Ruin, {1});
  EXPECT_FALSE(DataContainers::Save("Inkfall", NeregolLevel::Ruin));
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Ruin), (std::vector<int32_t>{1}));
}

// A folder where the records file should be: the first start and every save
// say they failed, the folder is left as it was, and no temporary file stays.
TEST(RecordsFaults, ARecordsPathThatIsAFolderIsAnError) {
  TempDir dir;
  const std::string file = dir / "data.json";
  std::filesystem::create_directories(file + "/keep");
  int notified = 0;
  DataContainers::UIoutput = [&] { ++notified; };

  const qv::IoResult created = DataContainers::LoadOrCreate(file);
  EXPECT_FALSE(created);
  EXPECT_NE(created.error.find(file), std::string::npos) << created.error;
  DataContainers::Updata("Inkfall", NeregolLevel::Ruin, {5, 6});
  const qv::IoResult saved = DataContainers::Save("Inkfall", NeregolLevel::Ruin);
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.error.find(file), std::string::npos) << saved.error;
  EXPECT_EQ(notified, 0);

  EXPECT_TRUE(std::filesystem::is_directory(file + "/keep"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"data.json"});
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Ruin), (std::vector<int32_t>{5, 6}));
}
