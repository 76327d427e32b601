#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/LevelData.h"
#include "game/data/LevelDataHelper.h"
#include "game/data/NeregolLevel.h"

using QV::Data::ArgumentOutOfRangeError;
using QV::Data::LevelData;
using QV::Data::LevelDataHelper;
using QV::Data::NeregolLevel;

namespace {
constexpr NeregolLevel RL = NeregolLevel::Reality;
constexpr NeregolLevel IS = NeregolLevel::Illusion;
constexpr NeregolLevel TT = NeregolLevel::Twist;
constexpr NeregolLevel RU = NeregolLevel::Ruin;
constexpr NeregolLevel ND = NeregolLevel::Neregol;
// Makes values that no named tier has, such as 0, unions and unknown bits.
NeregolLevel Raw(int v) { return static_cast<NeregolLevel>(v); }
}  // namespace

TEST(LevelDataHelper, IndexAndAbbreviationOfEachTier) {
  struct Case {
    NeregolLevel tier;
    int index;
    const char* abbr;
  };
  for (const Case& c : std::vector<Case>{
           {RL, 0, "RL"}, {IS, 1, "IS"}, {TT, 2, "TT"}, {RU, 3, "RU"}, {ND, 4, "ND"}}) {
    EXPECT_EQ(LevelDataHelper::Index(c.tier), c.index);
    EXPECT_EQ(LevelDataHelper::Abbr(c.tier), c.abbr);
  }
  // 0 is the empty set, 3 a union, 31 all five tiers together, 32 a bit outside them and -1 has
  // every bit set.
  for (int v : {0, 3, 31, 32, -1}) EXPECT_EQ(LevelDataHelper::Abbr(Raw(v)), "??") << v;
}

TEST(LevelDataHelper, IndexOfAnythingButOneTierNamesTheArgument) {
  for (int v : {0, 3, 24, 32}) {
    try {
      LevelDataHelper::Index(Raw(v));
      // Reached only if Index returns; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << "no error for " << v;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "diffs");
      EXPECT_EQ(e.ActualValue(), v);
      EXPECT_EQ(e.Message(), "Level Harder is invalid");
      EXPECT_NE(std::string(e.what()).find("Level Harder is invalid"), std::string::npos);
    }
  }
  // The error must also be catchable as the standard type, for callers that do not know the game's
  // own class.
  EXPECT_THROW(LevelDataHelper::Index(Raw(3)), std::out_of_range);
}

// Neregol is left out of the comparison while any other tier is present, so the full set has Ruin
// as its maximum. The empty set gives Neregol for both instead of an error.
TEST(LevelDataHelper, MaxAndMinOfTierSets) {
  struct Case {
    NeregolLevel set;
    NeregolLevel max;
    NeregolLevel min;
  };
  const std::vector<Case> cases = {
      {RL | ND, RL, RL},  // Neregol only counts when it is alone
      {ND, ND, ND},
      {Raw(0), ND, ND},
      {TT | RU, RU, TT},
      {IS | ND, IS, IS},
      {RL | IS | TT | RU | ND, RU, RL},
      {IS | RU, RU, IS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelDataHelper::Max(c.set), c.max) << static_cast<int>(c.set);
    EXPECT_EQ(LevelDataHelper::Min(c.set), c.min) << static_cast<int>(c.set);
  }
}

TEST(LevelDataHelper, DifficultyNames) {
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(12.5f), "12.5");
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(0.0f), "Unfinished");
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(-1.0f), "?");
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(13.2f), "13.2");
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(15.0f), "15");
  // Only 0 and -1 have special texts here; -2 is printed as a plain number, so a negative value
  // does not mean "?" in general. Whole numbers lose their decimals, as 15 shows.
  EXPECT_EQ(LevelDataHelper::GetDifficultyName(-2.0f), "-2");
}

TEST(NeregolLevel, NamesAndParsing) {
  EXPECT_EQ(QV::Data::NeregolLevelName(TT), "Twist");
  EXPECT_EQ(QV::Data::NeregolLevelName(RL | IS), "");
  struct Case {
    const char* text;
    std::optional<NeregolLevel> tier;
  };
  // Names are case-sensitive, and a number must fill the whole text and stand for one tier: "8" is
  // Ruin, while "8x", "0" and "3" give no value.
  for (const Case& c : std::vector<Case>{{"Ruin", RU},
                                         {"8", RU},
                                         {"16", ND},
                                         {"Neregol", ND},
                                         {"1", RL},
                                         {"3", std::nullopt},
                                         {"ruin", std::nullopt},
                                         {"", std::nullopt},
                                         {"8x", std::nullopt},
                                         {"0", std::nullopt}}) {
    EXPECT_EQ(QV::Data::ParseNeregolLevel(c.text), c.tier) << c.text;
  }
}

TEST(LevelData, ChartPathNamesTheChosenTier) {
  LevelData level;
  level.chapterID = "c1";
  level.songName = "Song";
  level.TargetDiff = TT;
  EXPECT_EQ(level.GetPath(), "Chart/c1/Song/Twist");
  level.TargetDiff = ND;
  EXPECT_EQ(level.GetPath(), "Chart/c1/Song/Neregol");
  level.TargetDiff = RL | IS;  // not one tier: the path leads nowhere
  EXPECT_EQ(level.GetPath(), "Chart/c1/Song/");
}
