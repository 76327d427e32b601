/*
 * Checks the settings record in two layers: as a value that turns into JSON and back, and as the
 * single text kept under the "Global_Settings" preferences key. CurrentSettings hands out a
 * separate record each time, so a change takes effect only through SetCurrentSettings, which
 * writes all members at once. Reading is lenient member by member, and text that could not be read
 * in full is set aside when a new record replaces it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/PlayerPrefs.h"
#include "game/data/GlobalSettings.h"
#include "tests/support/TempDir.h"

using qv::testing::TempDir;

using QV::Data::NeregolLevel;
using QV::Global::GlobalSettings;

namespace {

// This is the stored format itself: member order, the ".0" on whole floats and the tier as a
// number are all compared literally. HistoryDiff 1 is Reality.
const char* kDefaultText =
    R"({"NowWhichSettings":0,"PlayerName":"Player","MusicOffset":0.0,"TouchOffset":0.0,"MainVolume":1.0,)"
    R"("MusicVolume":1.0,"HitSoundVolume":1.0,"UISoundVolume":1.0,"ThreeDSound":false,"GlobalNoteSpeed":1.0,)"
    R"("HitFxSize":1.0,"DSPBufferSize":0,"Lighting":1.0,"Mask":0.1,"FirstPlay":true,"IsTest":0,"JudgeAngle":28,)"
    R"("JudgeLine":180,"HistoryChapter":0,"HistoryChart":0,"HistoryDiff":1,"Partner":0})";

// Gives every test its own preferences file, so the key is absent until the test writes it.
class StoredSettings : public ::testing::Test {
protected:
  void SetUp() override { qv::PlayerPrefs::SetPath(dir_ / "prefs.json"); }
  TempDir dir_;
};

}  // namespace

TEST(GlobalSettings, DefaultRecordIsStoredCompactWithEveryMemberInOrder) {
  EXPECT_EQ(GlobalSettings().ToJson(), kDefaultText);
}

TEST(GlobalSettings, MissingMembersKeepTheirDefaults) {
  EXPECT_EQ(GlobalSettings::FromJson("{}"), GlobalSettings());
  GlobalSettings named = GlobalSettings::FromJson(R"({"PlayerName":"Aki"})");
  EXPECT_EQ(named.PlayerName(), "Aki");
  // With the name put back, equality with a default record shows that reading one member disturbed
  // no other.
  named.SetPlayerName("Player");
  EXPECT_EQ(named, GlobalSettings());
}

TEST(GlobalSettings, EveryMemberSurvivesARoundTrip) {
  // Nearly all values differ from the defaults, so a member left out by the writer or the reader
  // would come back changed and fail the comparison at the end. The name mixes non-ASCII
  // characters with quotes to cover escaping.
  GlobalSettings s;
  s.SetNowWhichSettings(2);
  s.SetPlayerName("名前 \"quoted\"");
  s.SetMusicOffset(-35.5f);
  s.SetTouchOffset(12);
  s.SetMainVolume(0.25f);
  s.SetMusicVolume(0.5f);
  s.SetHitSoundVolume(0.75f);
  s.SetUISoundVolume(0.3f);
  s.SetThreeDSound(true);
  s.SetGlobalNoteSpeed(7.5f);
  s.SetHitFxSize(1.2f);
  s.SetDSPBufferSize(512);
  s.SetLighting(0.6f);
  s.SetMask(0.35f);
  s.SetFirstPlay(false);
  s.SetIsTest(1);
  s.SetJudgeAngle(30);
  s.SetJudgeLine(200);
  s.SetHistoryChapter(3);
  s.SetHistoryChart(4);
  s.SetHistoryDiff(NeregolLevel::Ruin);
  s.SetPartner(1);
  const std::string text = s.ToJson();
  EXPECT_NE(text.find(R"("HistoryDiff":8)"), std::string::npos) << text;
  // The float is written in its short form; widened to double it would print as
  // 0.3499999940395355.
  EXPECT_NE(text.find(R"("Mask":0.35,)"), std::string::npos) << text;
  EXPECT_EQ(GlobalSettings::FromJson(text), s);
}

TEST(GlobalSettings, UnusableTextOrMembersFallBackToDefaults) {
  std::vector<std::string> problems;
  EXPECT_EQ(GlobalSettings::FromJson("{\"PlayerName\":", &problems), GlobalSettings());
  EXPECT_EQ(problems.size(), 1u);
  // This is valid JSON, but an array has no members to read, so the result is the default record
  // too.
  EXPECT_EQ(GlobalSettings::FromJson("[1,2]"), GlobalSettings());

  // Cleared so that the count below belongs to the next text alone.
  problems.clear();
  GlobalSettings s = GlobalSettings::FromJson(
      R"({"MainVolume":"loud","IsTest":300,"FirstPlay":0,"HistoryDiff":3,"JudgeAngle":2.5,)"
      R"("MusicVolume":0.5,"Partner":2.0,"HistoryChart":"1","Unknown":7,"HistoryChapter":5})",
      &problems);
  EXPECT_EQ(s.MainVolume(), 1.0f);
  EXPECT_EQ(s.IsTest(), 0);
  EXPECT_TRUE(s.FirstPlay());
  EXPECT_EQ(s.HistoryDiff(), NeregolLevel::Reality);
  EXPECT_EQ(s.JudgeAngle(), 28);
  EXPECT_EQ(s.HistoryChart(), 0);
  EXPECT_EQ(s.MusicVolume(), 0.5f);  // good members are still taken
  EXPECT_EQ(s.Partner(), 2);         // an integral number is an integer
  EXPECT_EQ(s.HistoryChapter(), 5);
  // The six are MainVolume, IsTest, FirstPlay, HistoryDiff, JudgeAngle and HistoryChart. Each
  // keeps its default without affecting the rest. The unknown member is ignored and not reported,
  // and 2.0 for Partner is accepted.
  EXPECT_EQ(problems.size(), 6u);
  // Reading accepts integers where floats are stored and a tier by name.
  GlobalSettings t = GlobalSettings::FromJson(R"({"MusicOffset":-20,"HistoryDiff":"Twist"})");
  EXPECT_EQ(t.MusicOffset(), -20.0f);
  EXPECT_EQ(t.HistoryDiff(), NeregolLevel::Twist);
}

TEST_F(StoredSettings, EmptyStoreGivesFreshDefaultRecords) {
  GlobalSettings a = GlobalSettings::CurrentSettings();
  GlobalSettings b = GlobalSettings::CurrentSettings();
  EXPECT_EQ(a, GlobalSettings());
  EXPECT_EQ(a, b);
  // Changing one copy must not show in the other.
  a.SetPlayerName("changed");
  EXPECT_EQ(b.PlayerName(), "Player");
  EXPECT_FALSE(qv::PlayerPrefs::HasKey("Global_Settings"));  // reading writes nothing
}

TEST_F(StoredSettings, ChangesCountOnlyOnceWrittenBack) {
  GlobalSettings copy = GlobalSettings::CurrentSettings();
  copy.SetMusicOffset(40);
  EXPECT_EQ(GlobalSettings::CurrentSettings().MusicOffset(), 0.0f);
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(copy));
  EXPECT_EQ(GlobalSettings::CurrentSettings(), copy);
  EXPECT_EQ(qv::PlayerPrefs::GetString("Global_Settings"), copy.ToJson());

  // A second copy read earlier overwrites every member when written.
  GlobalSettings stale;
  stale.SetHistoryDiff(NeregolLevel::Neregol);
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(stale));
  EXPECT_EQ(GlobalSettings::CurrentSettings().MusicOffset(), 0.0f);
  EXPECT_EQ(GlobalSettings::CurrentSettings().HistoryDiff(), NeregolLevel::Neregol);

  // And it survives a restart of the preferences store.
  qv::PlayerPrefs::Reload();
  EXPECT_EQ(GlobalSettings::CurrentSettings(), stale);
}

TEST_F(StoredSettings, UnreadableStoredTextIsKeptAsideWhenReplaced) {
  // The text is put into the store directly, since SetCurrentSettings could not produce it.
  ASSERT_TRUE(qv::PlayerPrefs::SetString("Global_Settings", "{broken"));
  EXPECT_EQ(GlobalSettings::CurrentSettings(), GlobalSettings());
  EXPECT_EQ(qv::PlayerPrefs::GetString("Global_Settings"), "{broken");  // untouched by reads

  GlobalSettings s;
  s.SetPlayerName("Aki");
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(s));
  EXPECT_EQ(GlobalSettings::CurrentSettings().PlayerName(), "Aki");
  // The old text lives on under a ".bad-<time>" key.
  const std::string file = qv::PlayerPrefs::path();
  qv::PlayerPrefs::Reload();
  // The kept key ends in a time that the test cannot know, so it searches the raw file for the
  // start of the key instead of asking for it by name.
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Global_Settings.bad-"), std::string::npos) << all;
  EXPECT_NE(all.find("{broken"), std::string::npos) << all;
}

TEST_F(StoredSettings, MistypedMembersAreKeptAsideWhenReplaced) {
  // This is well-formed JSON with one member of the wrong type. The name is still used and the
  // offset falls back to 0, so writing the record back would lose "-30ms" if the old text were not
  // kept.
  ASSERT_TRUE(qv::PlayerPrefs::SetString("Global_Settings",
                                         R"({"MusicOffset":"-30ms","PlayerName":"Aki"})"));
  GlobalSettings s = GlobalSettings::CurrentSettings();
  EXPECT_EQ(s.PlayerName(), "Aki");
  EXPECT_EQ(s.MusicOffset(), 0.0f);
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(s));
  const std::string file = qv::PlayerPrefs::path();
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Global_Settings.bad-"), std::string::npos) << all;
  EXPECT_NE(all.find("-30ms"), std::string::npos) << all;

  // A clean record is replaced without leaving anything behind.
  TempDir other;
  // A new preferences file is needed because the first one already contains a ".bad-" key. The
  // first write then creates the record and the second replaces it, which is the step under test.
  qv::PlayerPrefs::SetPath(other / "prefs.json");
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(GlobalSettings()));
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(s));
  std::ifstream clean(qv::PlayerPrefs::path());
  std::string text((std::istreambuf_iterator<char>(clean)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(".bad-"), std::string::npos) << text;
}
