/*
 * Pins down the static record store: its JSON file, the judge lists per song and tier, the list of
 * at most twenty ratings, and the history and partner values that it passes on to the stored
 * settings. Data goes in through Updata and UpdataBest, reaches the disk through Save and comes
 * back through LoadOrCreate or FromJson. The store is shared by the whole process, so the rating
 * tests begin by replacing the list. Many expectations compare exact text, which makes member
 * order and number format part of the contract.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/DataContainers.h"
#include "game/data/GlobalSettings.h"
#include "tests/support/TempDir.h"

using qv::testing::TempDir;

using QV::Data::NeregolLevel;
using QV::Global::DataContainers;
using QV::Global::GlobalSettings;

namespace {

constexpr NeregolLevel RL = NeregolLevel::Reality;
constexpr NeregolLevel TT = NeregolLevel::Twist;
constexpr NeregolLevel RU = NeregolLevel::Ruin;
constexpr NeregolLevel ND = NeregolLevel::Neregol;

// Opens in binary mode so that the comparisons see the exact bytes. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Songs come back in the list's own order, not sorted by name or value; the tests use the index to
// check which place an entry took.
std::vector<std::string> RatingSongs() {
  std::vector<std::string> songs;
  for (const auto& [song, entry] : DataContainers::Best20NDV()) songs.push_back(song);
  return songs;
}

// A rating list of `n` songs "s0".."s<n-1>" with the given values.
void FillRatings(const std::vector<float>& values) {
  DataContainers::RatingMap list;
  for (size_t i = 0; i < values.size(); ++i) list.Set("s" + std::to_string(i), {RL, values[i]});
  // Replaces the whole list, so nothing from an earlier case or test carries over.
  DataContainers::SetBest20NDV(list);
}

// Keeps preferences and records in a temporary folder. File() points into a "records" subfolder
// that SetUp does not create, so the first load has to make it.
class Records : public ::testing::Test {
protected:
  void SetUp() override { qv::PlayerPrefs::SetPath(dir_ / "prefs.json"); }
  std::string File() const { return dir_ / "records/data.json"; }
  TempDir dir_;
};

}  // namespace

TEST_F(Records, FirstStartCreatesTheFolderAndAnEmptyFile) {
  ASSERT_TRUE(DataContainers::LoadOrCreate(File()));
  // Both sections are written even when they hold nothing.
  EXPECT_EQ(ReadFile(File()), R"({"Charts":{},"Best20NDV":{}})");
  EXPECT_TRUE(DataContainers::Charts().empty());
  EXPECT_TRUE(DataContainers::Best20NDV().empty());
  EXPECT_EQ(DataContainers::FilePath(), File());
}

TEST_F(Records, QueriesLeaveEmptyEntriesThatTheNextSaveWrites) {
  ASSERT_TRUE(DataContainers::LoadOrCreate(File()));
  EXPECT_TRUE(DataContainers::GetData("Inkfall", TT).empty());
  // No Updata call is made, yet the file gains an empty Twist list for the song: looking a chart
  // up and saving it is enough to create its entry. A key in Charts is therefore no proof that the
  // chart was played.
  ASSERT_TRUE(DataContainers::Save("Inkfall", TT));
  EXPECT_EQ(ReadFile(File()), R"({"Charts":{"Inkfall":{"Twist":[]}},"Best20NDV":{}})");
}

TEST_F(Records, UpdataReplacesOnlyWithANonEmptyList) {
  DataContainers::Updata("Inkfall", RU, {10, -20, 154});
  // An empty list leaves the stored one alone, while a non-empty one replaces it entirely: after
  // {5} nothing of the three earlier values remains.
  DataContainers::Updata("Inkfall", RU, {});
  EXPECT_EQ(DataContainers::GetData("Inkfall", RU), (std::vector<int32_t>{10, -20, 154}));
  DataContainers::Updata("Inkfall", RU, {5});
  EXPECT_EQ(DataContainers::GetData("Inkfall", RU), (std::vector<int32_t>{5}));
  // For a song not seen before, even an empty list creates the song and its tier.
  DataContainers::Updata("Paper Lantern", RL, {});
  EXPECT_TRUE(DataContainers::Charts().Find("Paper Lantern")->Contains(RL));
}

TEST_F(Records, OnlySingleTiersAreStoredSoTheFileStaysReadable) {
  ASSERT_TRUE(DataContainers::LoadOrCreate(File()));
  // Reality is 1 and Twist is 4, so this set is 5, which is no single tier. FromJson rejects tiers
  // it cannot match, so one such key written by Save would make the whole file unreadable; the
  // calls below must therefore store nothing.
  const NeregolLevel set = RL | TT;
  EXPECT_TRUE(DataContainers::GetData("Inkfall", set).empty());
  DataContainers::Updata("Inkfall", set, {1, 2});
  DataContainers::UpdataBest("Inkfall", set, 5.0f);
  DataContainers::Updata("Inkfall", static_cast<NeregolLevel>(0), {3});
  EXPECT_TRUE(DataContainers::Charts().empty());
  EXPECT_TRUE(DataContainers::Best20NDV().empty());
  ASSERT_TRUE(DataContainers::Save("Inkfall", set));
  EXPECT_TRUE(DataContainers::FromJson(ReadFile(File())));
}

TEST_F(Records, ScoreOfTheStoredBestUsesTheInstalledFunction) {
  DataContainers::Updata("Inkfall", RU, {10, 100, 10, 10});
  EXPECT_EQ(DataContainers::Get_RealScore("Inkfall", RU),
            770833);  // the game's own rule by default
  // A chart without a stored list scores 0 instead of failing.
  EXPECT_EQ(DataContainers::Get_RealScore("Never Played", RU), 0);
  // Returns the length of the list it is handed, so the 4 below proves both that the replacement
  // is called and that it receives the stored judges.
  DataContainers::GetRealScore = [](const std::vector<int32_t>& judges) {
    return static_cast<int32_t>(judges.size());
  };
  EXPECT_EQ(DataContainers::Get_RealScore("Inkfall", RU), 4);
}

TEST_F(Records, SaveWritesTheWholeStoreAndNotifies) {
  ASSERT_TRUE(DataContainers::LoadOrCreate(File()));
  int notified = 0;
  DataContainers::UIoutput = [&] { ++notified; };
  DataContainers::Updata("B", RU, {1, 2});
  DataContainers::Updata("A", ND, {-3});
  // B is already the first song, so this adds a tier to it without moving it behind A. The file
  // keeps the order of first insertion for songs and for tiers: Ruin comes before Reality here.
  DataContainers::Updata("B", RL, {4});
  DataContainers::UpdataBest("B", RU, 7.5f);
  ASSERT_TRUE(DataContainers::Save("A", ND));  // arguments do not narrow what is written
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ReadFile(File()),
            R"({"Charts":{"B":{"Ruin":[1,2],"Reality":[4]},"A":{"Neregol":[-3]}},)"
            R"("Best20NDV":{"B":{"Item1":8,"Item2":7.5}}})");
  // And the next start reads back exactly that store.
  DataContainers::Data saved = DataContainers::GloablData;
  // Emptied first, so that the equality below can only come from what the file holds.
  DataContainers::GloablData = {};
  ASSERT_TRUE(DataContainers::LoadOrCreate(File()));
  EXPECT_EQ(DataContainers::GloablData, saved);
}

TEST(RecordsText, ReadsEitherOrderMissingMembersAndTiersByNameOrNumber) {
  // X gives its rating members in reverse order, and its key "16" means Neregol just as "4" means
  // Twist for Y. Names and numbers are accepted both as Charts keys and as Item1.
  auto data = DataContainers::FromJson(
      R"({"Best20NDV":{"X":{"Item2":12.25,"Item1":16},"Y":{"Item1":"Twist","Item2":3}},)"
      R"("Charts":{"X":{"16":[1,2],"Reality":[3]},"Y":{"4":[]}}})");
  ASSERT_TRUE(data);
  const auto* x = data->Charts.Find("X");
  ASSERT_TRUE(x);
  EXPECT_EQ(*x->Find(ND), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(*x->Find(RL), (std::vector<int32_t>{3}));
  EXPECT_TRUE(data->Charts.Find("Y")->Find(TT)->empty());
  EXPECT_EQ(*data->Best20NDV.Find("X"), (DataContainers::RatingEntry{ND, 12.25f}));
  EXPECT_EQ(*data->Best20NDV.Find("Y"), (DataContainers::RatingEntry{TT, 3.0f}));
  // Written back, tiers are names in Charts and numbers in the rating list,
  // in the order they were read.
  EXPECT_EQ(DataContainers::ToJson(*data),
            R"({"Charts":{"X":{"Neregol":[1,2],"Reality":[3]},"Y":{"Twist":[]}},)"
            R"("Best20NDV":{"X":{"Item1":16,"Item2":12.25},"Y":{"Item1":4,"Item2":3.0}}})");

  // A section that is absent reads as empty, which differs from one that is present but null: the
  // latter is rejected.
  auto onlyRatings = DataContainers::FromJson(R"({"Best20NDV":{}})");
  ASSERT_TRUE(onlyRatings);
  EXPECT_TRUE(onlyRatings->Charts.empty());
  ASSERT_TRUE(DataContainers::FromJson("{}"));
}

TEST(RecordsText, MalformedRecordsAreRejectedWithAReason) {
  // Each text breaks one rule: broken JSON, a wrong container type, an unknown tier, a bad number
  // or a missing member. The tiers 3 and 6 are refused because neither is a single tier, and
  // 4294967296 is 2^32, which does not fit into an int32_t. One bad member rejects the whole text.
  const std::vector<const char*> bad = {
      "",
      "{\"Charts\":{}",
      "[]",
      R"({"Charts":null,"Best20NDV":{}})",
      R"({"Charts":{},"Best20NDV":null})",
      R"({"Charts":{"X":[1,2]}})",
      R"({"Charts":{"X":{"Hard":[1]}}})",
      R"({"Charts":{"X":{"3":[1]}}})",
      R"({"Charts":{"X":{"Ruin":[1.5]}}})",
      R"({"Charts":{"X":{"Ruin":["1"]}}})",
      R"({"Charts":{"X":{"Ruin":[4294967296]}}})",
      R"({"Charts":{"X":{"Ruin":{}}}})",
      R"({"Best20NDV":{"X":{"Item1":8}}})",
      R"({"Best20NDV":{"X":{"Item1":6,"Item2":1.0}}})",
      R"({"Best20NDV":{"X":{"Item1":8,"Item2":"high"}}})",
      R"({"Best20NDV":{"X":[8,1.0]}})",
  };
  for (const char* text : bad) {
    // Declared inside the loop so that a reason left by an earlier text cannot satisfy the check
    // for this one.
    std::string why;
    EXPECT_FALSE(DataContainers::FromJson(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

// With room left, UpdataBest first looks for the lowest entry, taking the earlier of equals. If
// the song holds that entry it is overwritten whatever the new value is; if the song is listed
// elsewhere nothing changes; if it is not listed it is appended. With {5, 5, 6} the lowest is s0,
// so 9 for s1 is dropped and s1 stays at 5, while 9 for s0 is stored.
TEST(RatingList, BelowTwentyEntries) {
  // The text in `what` is printed on failure, as the cases share one loop.
  struct Case {
    const char* what;
    std::vector<float> before;
    std::string song;
    float nd;
    std::vector<std::string> songsAfter;
    float valueAfter;  // the rating stored for `song` afterwards
  };
  const std::vector<Case> cases = {
      {"new song is added", {5, 6}, "new", 4.0f, {"s0", "s1", "new"}, 4.0f},
      {"a song that is not the lowest keeps its entry, even for a higher value",
       {5, 6},
       "s1",
       9.0f,
       {"s0", "s1"},
       6.0f},
      {"the lowest song is overwritten, even by a lower value",
       {5, 6},
       "s0",
       1.0f,
       {"s0", "s1"},
       1.0f},
      {"of two equal lowest entries the earlier is the candidate",
       {5, 5, 6},
       "s1",
       9.0f,
       {"s0", "s1", "s2"},
       5.0f},
      {"the first of two equal lowest is overwritten",
       {5, 5, 6},
       "s0",
       9.0f,
       {"s0", "s1", "s2"},
       9.0f},
      {"empty list takes the first entry", {}, "new", 3.0f, {"new"}, 3.0f},
  };
  for (const Case& c : cases) {
    FillRatings(c.before);
    DataContainers::UpdataBest(c.song, TT, c.nd);
    EXPECT_EQ(RatingSongs(), c.songsAfter) << c.what;
    EXPECT_EQ(DataContainers::Best20NDV().Find(c.song)->second, c.valueAfter) << c.what;
  }
  // 19 entries and a new song make a full list.
  FillRatings(std::vector<float>(19, 8.0f));
  DataContainers::UpdataBest("new", RU, 1.0f);
  EXPECT_EQ(DataContainers::Best20NDV().size(), 20u);
  EXPECT_EQ(*DataContainers::Best20NDV().Find("new"), (DataContainers::RatingEntry{RU, 1.0f}));
}

TEST(RatingList, FullListReplacesTheLowestInItsPlace) {
  std::vector<float> values(20, 10.0f);
  values[7] = 8.0f;
  values[12] = 8.0f;  // ties: the earlier (s7) is the candidate

  FillRatings(values);
  // At twenty entries a new song must beat the lowest value strictly. The lowest is 8, so 7.5 and
  // 8.0 change nothing and 9.0 gets in.
  DataContainers::UpdataBest("new", TT, 7.5f);  // not above the lowest
  DataContainers::UpdataBest("new", TT, 8.0f);  // equal is not above either
  EXPECT_FALSE(DataContainers::Best20NDV().Contains("new"));
  EXPECT_EQ(DataContainers::Best20NDV().size(), 20u);

  DataContainers::UpdataBest("new", TT, 9.0f);
  std::vector<std::string> songs = RatingSongs();
  ASSERT_EQ(songs.size(), 20u);
  // The place matters because the list is saved in this order, and because the order decides which
  // of two equal entries is replaced next.
  EXPECT_EQ(songs[7], "new");  // took the removed entry's place
  EXPECT_FALSE(DataContainers::Best20NDV().Contains("s7"));
  EXPECT_TRUE(DataContainers::Best20NDV().Contains("s12"));
  EXPECT_EQ(*DataContainers::Best20NDV().Find("new"), (DataContainers::RatingEntry{TT, 9.0f}));

  // The order survives the file.
  auto back = DataContainers::FromJson(DataContainers::ToJson(DataContainers::GloablData));
  ASSERT_TRUE(back);
  std::vector<std::string> reread;
  for (const auto& [song, entry] : back->Best20NDV) reread.push_back(song);
  EXPECT_EQ(reread, songs);
}

TEST(RatingList, FullListAndTheSongItself) {
  std::vector<float> values(20, 10.0f);
  values[3] = 8.0f;
  FillRatings(values);
  // The lowest song beats its own value: replaced in place.
  DataContainers::UpdataBest("s3", ND, 9.5f);
  EXPECT_EQ(RatingSongs()[3], "s3");
  EXPECT_EQ(*DataContainers::Best20NDV().Find("s3"), (DataContainers::RatingEntry{ND, 9.5f}));

  // A song that holds a higher slot and beats the lowest: nothing is lost and
  // no song appears twice.
  const DataContainers::RatingMap before = DataContainers::Best20NDV();
  // The lowest is now s3 with 9.5, and 12 beats it. Putting s5 into that place would list s5 twice
  // and drop s3, so the call changes nothing at all: s5 even keeps its old rating of 10.
  DataContainers::UpdataBest("s5", ND, 12.0f);
  EXPECT_EQ(DataContainers::Best20NDV(), before);

  // A full list with no entry below the search's starting threshold never
  // grows past 20.
  FillRatings(std::vector<float>(20, 10000.0f));
  DataContainers::UpdataBest("new", ND, 20000.0f);
  EXPECT_EQ(DataContainers::Best20NDV().size(), 20u);
  EXPECT_FALSE(DataContainers::Best20NDV().Contains("new"));
}

TEST(RatingList, NotANumberIsNeverStored) {
  FillRatings({5});
  // s0 holds the lowest entry, which is normally overwritten without comparing values, so only an
  // explicit check keeps NaN out. The infinity goes to an unlisted song, which a list with free
  // places would otherwise append.
  DataContainers::UpdataBest("s0", RL, std::numeric_limits<float>::quiet_NaN());
  DataContainers::UpdataBest("x", RL, std::numeric_limits<float>::infinity());
  EXPECT_EQ(RatingSongs(), (std::vector<std::string>{"s0"}));
  EXPECT_EQ(DataContainers::Best20NDV().Find("s0")->second, 5.0f);
}

// The divisor stays 20 however short the list is, so empty slots count as zero: five tens give 50
// / 20 = 2.5, and 12 + 6 + 3 gives 21 / 20 = 1.05. An empty list gives 0.
TEST(RatingList, OverallRatingIsTheMeanOverTwentySlots) {
  FillRatings({});
  EXPECT_EQ(DataContainers::GetNeregolDreamValue(), 0.0f);
  FillRatings(std::vector<float>(5, 10.0f));
  EXPECT_FLOAT_EQ(DataContainers::GetNeregolDreamValue(), 2.5f);
  FillRatings(std::vector<float>(20, 10.0f));
  EXPECT_FLOAT_EQ(DataContainers::GetNeregolDreamValue(), 10.0f);
  FillRatings({12.0f, 6.0f, 3.0f});
  EXPECT_FLOAT_EQ(DataContainers::GetNeregolDreamValue(), 1.05f);
}

TEST_F(Records, HistoryAndPartnerLiveInTheStoredSettings) {
  ASSERT_TRUE(DataContainers::SetHistoryChart(4));
  ASSERT_TRUE(DataContainers::SetHistoryDiff(RU));
  ASSERT_TRUE(DataContainers::SetPartner(1));
  EXPECT_EQ(DataContainers::GetHistoryChart(), 4);
  EXPECT_EQ(DataContainers::GetHistoryDiff(), RU);
  EXPECT_EQ(DataContainers::GetPartner(), 1);

  ASSERT_TRUE(DataContainers::SetHistoryChapter(3));  // entering a chapter resets the level
  // Read through GlobalSettings instead of the getters, to show that both sides work on one
  // record. Only the chart falls back, from 4 to 0; tier and partner stay.
  const GlobalSettings stored = GlobalSettings::CurrentSettings();
  EXPECT_EQ(stored.HistoryChapter(), 3);
  EXPECT_EQ(stored.HistoryChart(), 0);
  EXPECT_EQ(stored.HistoryDiff(), RU);
  EXPECT_EQ(stored.Partner(), 1);
  EXPECT_EQ(DataContainers::GetHistoryChapter(), 3);
}

TEST_F(Records, TryCreateDirectroryAndFileMakesOnlyTheFolderAndSaysWhatItDid) {
  // Static so that the listener, a lambda without captures, can reach it.
  static std::vector<std::string> lines;
  qv::Debug::SetListener([](qv::LogType, std::string_view m, void*) { lines.emplace_back(m); });
  const std::string file = dir_ / "a/b/data.json";
  EXPECT_TRUE(DataContainers::TryCreateDirectroryAndFile(file));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a/b"));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(lines, (std::vector<std::string>{"CreateDirectrory " + file + "[folder_path],",
                                             "No Exists " + (dir_ / "a/b") + "[dir_name],"}));
  lines.clear();
  EXPECT_TRUE(DataContainers::TryCreateDirectroryAndFile(file));
  EXPECT_EQ(lines, (std::vector<std::string>{"CreateDirectrory " + file + "[folder_path],",
                                             "Exists " + (dir_ / "a/b") + "[dir_name],"}));
  lines.clear();
  // An empty path counts as success and stops after the first message, with no folder to look for.
  EXPECT_TRUE(DataContainers::TryCreateDirectroryAndFile(""));
  EXPECT_EQ(lines, (std::vector<std::string>{"CreateDirectrory [folder_path],"}));
  // Removed again because the listener would go on collecting messages from later tests.
  qv::Debug::SetListener(nullptr);
}

// The settings file sits below a plain file, so no write can reach it: every
// setter says so, with the reason, and the value still holds for this run.
TEST_F(Records, HistoryAndPartnerWritesThatFailAreReported) {
  // A plain file stands where the preferences would need a folder, so the path below it cannot be
  // created.
  std::ofstream(dir_ / "blocker") << "x";
  qv::PlayerPrefs::SetPath(dir_ / "blocker/prefs.json");
  struct Case {
    // Pairs a setter with a check that its value can still be read in this run.
    const char* name;
    std::function<qv::IoResult()> write;
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"chart", [] { return DataContainers::SetHistoryChart(4); },
       [] { return DataContainers::GetHistoryChart() == 4; }},
      {"diff", [] { return DataContainers::SetHistoryDiff(RU); },
       [] { return DataContainers::GetHistoryDiff() == RU; }},
      {"partner", [] { return DataContainers::SetPartner(2); },
       [] { return DataContainers::GetPartner() == 2; }},
      {"chapter", [] { return DataContainers::SetHistoryChapter(3); },
       [] {
         // The first case left the chart at 4, so finding 0 here shows that the reset happened
         // although the write failed. This case relies on running after that one.
         return DataContainers::GetHistoryChapter() == 3 && DataContainers::GetHistoryChart() == 0;
       }},
  };
  for (const Case& c : cases) {
    // The capture is opened and closed around each write, so the message found belongs to this
    // setter alone.
    testing::internal::CaptureStderr();
    const qv::IoResult written = c.write();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written) << c.name;
    EXPECT_NE(written.error.find("blocker"), std::string::npos) << c.name << ": " << written.error;
    EXPECT_NE(log.find("not saved"), std::string::npos) << c.name << ": " << log;
    EXPECT_TRUE(c.holds()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::is_directory(dir_ / "blocker"));
}
