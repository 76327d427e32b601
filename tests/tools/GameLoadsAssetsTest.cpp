/*
 * Runs the shipped sounds and charts through the game's resource loader and chart parser. The
 * fixture points the loader at the asset folder; one test then checks the hit sounds and the other
 * walks the catalogue, building chart paths from its entries. A level's song is loaded before its
 * charts, because its length bounds their note times.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/chart/QvTqv.h"
#include "tools/common/Catalogue.h"

using qv::AudioClip;
using qv::Resources;

namespace {

// The files are only useful if the game's own loaders take them, under the
// resource paths the game asks for.
class ToolsGameLoads : public ::testing::Test {
protected:
  void SetUp() override { Resources::SetRoot(std::string(QV_ASSETS_DIR) + "/Resources"); }
};

TEST_F(ToolsGameLoads, HitSoundsInClipNumberOrder) {
  const auto clips = Resources::LoadAll<AudioClip>("Audio/ClickClip");
  std::vector<std::string> names;
  for (const auto& c : clips) {
    names.push_back(c->name());
    EXPECT_EQ(c->frequency(), 48000);
    EXPECT_GT(c->samples(), 0);
  }
  // Comparing whole lists pins the order as well as the names, and a missing or extra clip fails
  // too.
  EXPECT_EQ(names,
            (std::vector<std::string>{"00_Tick", "01_Clap", "02_Snare", "03_Bell", "04_Wood"}));
}

TEST_F(ToolsGameLoads, EveryLevelsSongAndChartsByTheirCataloguePaths) {
  const auto cat = qvtools::Catalogue::Read(QV_CATALOGUE_DIR);
  int levels = 0;
  for (const auto& ch : cat.chapters)
    for (const auto& level : ch.levels) {
      SCOPED_TRACE(level.songName);
      ++levels;
      auto song = Resources::Load<AudioClip>(level.musicClip);
      ASSERT_TRUE(song);
      EXPECT_GE(song->length(), 60.0f);
      for (const std::string& tier : level.tiers) {
        auto text = Resources::Load<qv::TextAsset>("Chart/" + level.chapterID + "/" +
                                                   level.songName + "/" + tier);
        ASSERT_TRUE(text) << tier;
        Map::ChartParseResult chart = Map::QvTqv::ParseForPlay(text->text());
        ASSERT_TRUE(chart) << tier;
        // The last note is hit before the song ends.
        float last = 0;
        // Notes are stored per track, so the latest time is sought across them; a 60 s song needs
        // it below 59 s.
        for (const auto& t : chart.map->TrackQv)
          for (const auto& g : t.NoteList) last = std::max(last, g.MasterNote.JudgeTime);
        EXPECT_LT(last, song->length() - 1.0f) << tier;
      }
    }
  // An empty catalogue would skip the loops and pass without this.
  EXPECT_GT(levels, 0);
}

}  // namespace
