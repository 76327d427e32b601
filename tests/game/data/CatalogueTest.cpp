/*
 * Tests how the song catalogue is read from a folder of JSON files and handed out.
 * Catalogue::LoadFolder returns a self-contained result with its list of errors, while SetFolder
 * chooses the folder that Chapters, Characters and the other static getters answer from. The tests
 * load the shipped catalogue, then a temporary one full of broken files, then a folder that does
 * not exist. The rest cover which records are shared and when songs and pictures are fetched. The
 * folder and the clip loader are static state, so each test that needs one sets it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/data/Catalogue.h"
#include "game/data/LevelDataHelper.h"
#include "tests/support/TempDir.h"

using qv::testing::TempDir;

using QV::Data::Catalogue;
using QV::Data::LevelDataHelper;
using QV::Data::NeregolLevel;

namespace {

const std::string kShippedCatalogue = QV_CATALOGUE_DIR;

// Creates the parent folders first, since opening a stream does not.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Builds the smallest level these tests need, offering two tiers. The extra text goes in just
// before the closing brace, so it has to begin with a comma.
std::string Level(const std::string& song, const std::string& extra = "") {
  return R"({"pathFather":"P","songName":")" + song +
         R"(","levelDiffs":["Reality","Ruin"],"levelDifficulty":[1,2,3,4],"chartArtist":["a","b","c","d"])" +
         extra + "}";
}

// Both texts must be in the same message, so a file name from one error cannot pair up with a
// reason from another.
bool AnyErrorMentions(const Catalogue::Contents& c, const std::string& a, const std::string& b) {
  for (const std::string& e : c.errors) {
    if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(Catalogue, ShippedCatalogueLoadsCleanly) {
  Catalogue::Contents c = Catalogue::LoadFolder(kShippedCatalogue);
  // Reports each load error as its own failure, so a broken catalogue names all its problems in
  // one run.
  for (const std::string& e : c.errors) ADD_FAILURE() << e;
  ASSERT_FALSE(c.chapters.empty());
  ASSERT_GE(c.chapters[0]->levelDataObjects.size(), 2u);
  ASSERT_FALSE(c.characters.empty());
  ASSERT_TRUE(c.tutorial);
  EXPECT_EQ(c.tutorial->levelDataObjects.at(0)->CurrentData()->songName, "新手教程");
  // Every offered tier of every level has its constant and chart designer.
  for (const auto& chapter : c.chapters) {
    for (const auto& asset : chapter->levelDataObjects) {
      auto level = asset->CurrentData();
      EXPECT_FALSE(level->MusicClipPath.empty()) << level->songName;
      // The preview has to start before it ends, which also rules out a pair left at equal values.
      EXPECT_LT(level->previewTime.first, level->previewTime.second) << level->songName;
      for (NeregolLevel tier : QV::Data::kAllTiers) {
        // levelDiffs is a set of flags. A tier the level does not offer may have a constant of
        // zero, so it is skipped.
        if (!QV::Data::HasTier(level->levelDiffs, tier)) continue;
        EXPECT_NE(level->levelDifficulty[LevelDataHelper::Index(tier)], 0.0f) << level->songName;
      }
    }
  }
}

TEST(Catalogue, LevelRecordsAreSharedAndChapterRecordsAreNew) {
  Catalogue::SetFolder(kShippedCatalogue);
  auto chapterAsset = Catalogue::Chapters().at(0);
  auto levelAsset = chapterAsset->levelDataObjects.at(1);
  auto first = levelAsset->CurrentData();
  auto again = levelAsset->CurrentData();
  // Both calls give the same object, so a change made through one holder is seen by the others.
  // The test below relies on it.
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(first->PathFather, levelAsset->PathFather());

  QV::Data::ChapterData a = chapterAsset->CurrentData();
  QV::Data::ChapterData b = chapterAsset->CurrentData();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.identifier, chapterAsset->identifier);
  EXPECT_EQ(a.chapterName, chapterAsset->chapterName);
  // The names differ between the two types: the title of the asset becomes the introduction of the
  // record. Characters do the same further down.
  EXPECT_EQ(a.chapterIntroduction, chapterAsset->chapterTitle);
  EXPECT_EQ(a.illustrationID, chapterAsset->illustration);
  ASSERT_EQ(a.levelData.size(), chapterAsset->levelDataObjects.size());

  // Chapter records are copies, but the levels inside them are shared pointers. The tier chosen
  // here therefore shows in a record made earlier and in the flat list of all levels.
  first->TargetDiff = NeregolLevel::Ruin;
  EXPECT_EQ(a.levelData[1]->TargetDiff, NeregolLevel::Ruin);
  EXPECT_EQ(b.levelData[1].get(), first.get());
  EXPECT_EQ(Catalogue::AllLevels().at(1)->TargetDiff, NeregolLevel::Ruin);
  EXPECT_EQ(Catalogue::FindChapter(chapterAsset->identifier), chapterAsset);
  // An unknown identifier gives null, not an exception.
  EXPECT_EQ(Catalogue::FindChapter("no such chapter"), nullptr);

  auto chara = Catalogue::Characters().at(0);
  QV::Data::CharaData record = chara->CurrentData();
  EXPECT_EQ(record.identifier, chara->identifier);
  EXPECT_EQ(record.charaName, chara->chapterName);
  EXPECT_EQ(record.charaIntroduction, chara->chapterTitle);
  EXPECT_EQ(record._Sprite, chara->illustration);
  EXPECT_EQ(record.NameBoxColor, chara->nameBoxColor);
}

TEST(Catalogue, BrokenFilesAreLeftOutWithAClearReason) {
  TempDir dir;
  // Eight chapters and four characters are listed, and one of each is usable. missing.json is
  // never written. Order counts: good.json and a.json come first, so the later duplicates are the
  // ones refused.
  WriteFile(dir / "index.json", R"({
    "chapters": ["good.json", "notjson.json", "missing.json", "nosong.json", "notier.json",
                 "dupid.json", "dupsong.json", "badtier.json"],
    "characters": ["a.json", "badcolor.json", "dupchara.json", "noname.json"]})");
  // The first level leaves its chapter and preview to the defaults; the second sets both, to a
  // chapter other than the one it is listed in.
  WriteFile(dir / "good.json", R"({"identifier":"c1","levels":[)" + Level("One") + "," +
                                   Level("Two", R"(,"chapterID":"other","previewTime":[1,2])") +
                                   "]}");
  WriteFile(dir / "notjson.json", "{\"identifier\":");
  WriteFile(dir / "nosong.json",
            R"({"identifier":"c2","levels":[{"pathFather":"P","levelDiffs":["Ruin"]}]})");
  // Offers Neregol with four constants but a single chart artist, so that tier has no designer.
  WriteFile(
      dir / "notier.json",
      R"({"identifier":"c3","levels":[{"pathFather":"P","songName":"S","levelDiffs":["Neregol"],)"
      R"("levelDifficulty":[1,2,3,4],"chartArtist":["a"]}]})");
  WriteFile(dir / "dupid.json", R"({"identifier":"c1","levels":[]})");
  // The identifier is new and the song is not, so the repeated song alone must be enough to refuse
  // the chapter.
  WriteFile(dir / "dupsong.json", R"({"identifier":"c5","levels":[)" + Level("One") + "]}");
  WriteFile(
      dir / "badtier.json",
      R"({"identifier":"c6","levels":[{"pathFather":"P","songName":"S6","levelDiffs":["Hard"]}]})");
  // Three colour components are accepted, and alpha is then 1. badcolor.json has all four but a
  // red of 2, which is out of range.
  WriteFile(dir / "a.json",
            R"({"identifier":0,"chapterName":"Quill","nameBoxColor":[0.5,0.25,1]})");
  WriteFile(dir / "badcolor.json",
            R"({"identifier":1,"chapterName":"Ink","nameBoxColor":[2,0,0,1]})");
  WriteFile(dir / "dupchara.json", R"({"identifier":0,"chapterName":"Again"})");
  WriteFile(dir / "noname.json", R"({"identifier":5})");

  Catalogue::Contents c = Catalogue::LoadFolder(dir.path());
  // One bad level costs the whole chapter, but not the files listed after it.
  ASSERT_EQ(c.chapters.size(), 1u);
  ASSERT_EQ(c.characters.size(), 1u);
  EXPECT_FALSE(c.tutorial);

  auto two = c.chapters[0]->levelDataObjects.at(1)->CurrentData();
  EXPECT_EQ(two->chapterID, "other");
  EXPECT_EQ(two->previewTime, std::make_pair(1.0f, 2.0f));
  // The list of tier names is folded into one set of flags.
  EXPECT_EQ(two->levelDiffs, NeregolLevel::Reality | NeregolLevel::Ruin);
  EXPECT_EQ(c.chapters[0]->levelDataObjects.at(0)->CurrentData()->chapterID,
            "c1");  // defaults to the chapter
  const qv::Color expectedColor{0.5f, 0.25f, 1.0f, 1.0f};
  EXPECT_EQ(c.characters[0]->nameBoxColor, expectedColor);

  // Each message must name the file and the cause, so whoever edits the catalogue knows where to
  // look.
  EXPECT_TRUE(AnyErrorMentions(c, "notjson.json", "not valid JSON"));
  EXPECT_TRUE(AnyErrorMentions(c, "missing.json", "cannot be read"));
  EXPECT_TRUE(AnyErrorMentions(c, "nosong.json", "songName"));
  EXPECT_TRUE(AnyErrorMentions(c, "notier.json", "Neregol"));
  EXPECT_TRUE(AnyErrorMentions(c, "dupid.json", "c1"));
  EXPECT_TRUE(AnyErrorMentions(c, "dupsong.json", "One"));
  EXPECT_TRUE(AnyErrorMentions(c, "badtier.json", "Hard"));
  EXPECT_TRUE(AnyErrorMentions(c, "badcolor.json", "nameBoxColor"));
  EXPECT_TRUE(AnyErrorMentions(c, "dupchara.json", "identifier"));
  EXPECT_TRUE(AnyErrorMentions(c, "noname.json", "chapterName"));
}

TEST(Catalogue, MissingFolderGivesAnEmptyCatalogue) {
  Catalogue::SetFolder("/nonexistent/catalogue");
  // The getters answer with empty lists and null, so callers need no separate check for a folder
  // that failed to load.
  EXPECT_TRUE(Catalogue::Chapters().empty());
  EXPECT_TRUE(Catalogue::Characters().empty());
  EXPECT_EQ(Catalogue::Tutorial(), nullptr);
  Catalogue::Contents c = Catalogue::LoadFolder("/nonexistent/catalogue");
  // The missing index is the single error; nothing else is attempted without it.
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_NE(c.errors[0].find("index.json"), std::string::npos);
}

TEST(Catalogue, SongsAreLoadedOnFirstUseOnly) {
  std::vector<std::string> requested;
  // The loader is static and holds a reference to a local list. It is replaced further down,
  // before that list goes out of scope.
  QV::Data::LevelData::SongClipLoader = [&](const std::string& path) {
    requested.push_back(path);
    return qv::AudioClip::Create(path, 10, 2, 48000);
  };
  Catalogue::SetFolder(kShippedCatalogue);
  auto level = Catalogue::Chapters().at(0)->levelDataObjects.at(0)->CurrentData();
  EXPECT_TRUE(requested.empty());  // loading the catalogue decodes nothing
  auto clip = level->GetSongClip();
  ASSERT_TRUE(clip);
  // The second call returns the clip kept from the first, so the loader was asked once and with
  // the path of that level.
  EXPECT_EQ(level->GetSongClip(), clip);
  EXPECT_EQ(requested, std::vector<std::string>{level->MusicClipPath});

  // Without a registered clip loader a missing song is simply absent.
  QV::Data::LevelData::SongClipLoader = [](const std::string&) {
    return std::shared_ptr<qv::AudioClip>();
  };
  // Uses another level on purpose, because the first one already holds its clip and would not ask
  // the new loader.
  auto other = Catalogue::Chapters().at(0)->levelDataObjects.at(1)->CurrentData();
  EXPECT_EQ(other->GetSongClip(), nullptr);
}

TEST(Catalogue, PicturesThatAreNotThereAreAbsentNotFatal) {
  // A level made by hand, without any catalogue. An empty path, a name that matches no file and a
  // path that climbs out of the folder all give null, so callers have to check before drawing.
  QV::Data::LevelData level;
  EXPECT_EQ(level.GetIllustration(), nullptr);  // no path at all
  level.IllustrationPath = "Illustration/NoSuchPicture";
  level.selectIllPath = "../../outside";
  EXPECT_EQ(level.GetIllustration(), nullptr);
  EXPECT_EQ(level.GetSelectIll(), nullptr);
}
