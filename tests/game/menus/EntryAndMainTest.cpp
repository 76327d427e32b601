/*
 * Covers the title screen, the main menu and the map screen. The screens are built by hand on an
 * inactive object and activated last, so that their setup finds its fields filled. What one screen
 * leaves for the next, such as the chosen chart, the chapter or the partner, passes through static
 * members of the receiving screen's manager; the tests read them there and clear some of them, so
 * that an earlier value cannot pass for a new one.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/DisplaySettings.h"
#include "game/data/CatalogueAssets.h"
#include "game/data/CharaDataObject.h"
#include "game/menus/ActivityDataObject.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/EntryManager.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/MainManager.h"
#include "game/menus/MapManager.h"
#include "game/menus/ResultManager.h"
#include "tests/game/menus/MenusFixture.h"

using QV::Gameplay::Managers::ChartSelectManager;
using QV::GameUI::Entry::EntryManager;
using QV::GameUI::Main::MainManager;
using QV::Global::GlobalSettings;

namespace {

class EntryScreen : public menus_test::MenusFixture {
protected:
  EntryManager* Open() {
    qv::GameObject* screen = Ui("Entry");
    screen->SetActive(false);
    auto* m = screen->AddComponent<EntryManager>();
    m->versionShow = Add<qv::Text>("Version", screen);
    m->blackMask = Add<qv::Image>("Mask", screen);
    m->blackMask->SetColor(qv::Color::black());
    // The mask starts switched off, so a test that finds it active knows the screen itself turned
    // it on.
    m->blackMask->gameObject().SetActive(false);
    m->audioSource = screen->AddComponent<qv::AudioSource>();
    // 80000 samples at 8000 a second make a clip of 10 s, long enough to be still playing when the
    // tests look.
    m->audioSource->SetClip(qv::AudioClip::Create("title", 8000 * 10, 1, 8000));
    m->chapterDataObjects = {Chapter("A"), Chapter("B")};
    auto chara = std::make_shared<QV::Data::CharaDataObject>();
    chara->chapterName = "Quill";
    m->charaDataObjects = {chara};
    // Activation does the first part of the setup at once: the version text, the buffer size and
    // the mask are checked before a frame has run.
    screen->SetActive(true);
    return m;
  }
};

TEST_F(EntryScreen, ATapIsTakenFromTheTenthFrameOn) {
  for (int releaseFrame : {9, 10, 11}) {
    EntryManager* m = Open();
    // The waiting frames leave room for the press and the release: for a release on frame 9, seven
    // frames pass, the press is frame 8 and the release frame 9.
    for (int f = 1; f < releaseFrame - 1; ++f) Frame();
    Frame([] { qv::Input::FeedMouseButton(0, true); });
    Frame([] { qv::Input::FeedMouseButton(0, false); });
    EXPECT_EQ(m->waitFrames, releaseFrame);
    // The release decides, not the press: a press on frame 9 counts when the button comes up on
    // frame 10.
    EXPECT_EQ(m->isDone, releaseFrame >= 10) << "release on frame " << releaseFrame;
    Frame();
    // The scene changes one frame after the tap was taken.
    EXPECT_EQ(ActiveScene() == "Scenes/MainScene", releaseFrame >= 10) << releaseFrame;
    qv::Engine::Reset();
    qv::Input::Reset();
  }
}

TEST_F(EntryScreen, SetsUpTheRunAndShowsTheBufferItOpenedWith) {
  // A stored size of 0 means the audio system keeps its own buffer, so 512 is shown; a stored 256
  // replaces it.
  struct Case {
    int stored;
    int shown;
  } cases[] = {{0, 512}, {256, 256}};
  for (const Case& c : cases) {
    qv::AudioConfiguration system = qv::AudioSettings::GetConfiguration();
    system.dspBufferSize = 512;  // the audio system's own choice
    ASSERT_TRUE(qv::AudioSettings::Reset(system));
    StoreSettings([&](GlobalSettings& s) { s.SetDSPBufferSize(c.stored); });
    // Taken before the screen opens, so the waits below include the time that opening takes.
    const float opened = qv::Time::realtimeSinceStartup();
    EntryManager* m = Open();
    EXPECT_EQ(m->versionShow->text(), "Quill Verse - V" + qv::Application::version() +
                                          " , Init DSP Buffer - " + std::to_string(c.shown));
    EXPECT_EQ(qv::AudioSettings::GetConfiguration().dspBufferSize, c.shown);
    EXPECT_EQ(GlobalSettings::CurrentSettings().DSPBufferSize(), c.stored);  // 0 stays 0
    EXPECT_EQ(qv::Application::targetFrameRate(), 300);
    EXPECT_TRUE(qv::DisplaySettings::neverSleep());
    EXPECT_TRUE(qv::DisplaySettings::autorotateToLandscapeLeft());
    EXPECT_FALSE(qv::DisplaySettings::autorotateToPortrait());
    EXPECT_TRUE(m->blackMask->gameObject().activeSelf());
    Frame();
    // Start converts the assets for the rest of the run.
    ASSERT_EQ(QV::GameUI::ChapterSelect::ChapterSelectManager::ChapterData.size(), 2u);
    ASSERT_EQ(MainManager::charaDatas.size(), 1u);
    EXPECT_EQ(MainManager::charaDatas[0].charaName, "Quill");
    // Half a second on the mask fades out over a second and the title music starts.
    while (qv::Time::realtimeSinceStartup() - opened < 0.45f) Frame();
    // The checks at 0.45 s and 0.55 s stand on either side of the half second at which the music
    // starts.
    EXPECT_FALSE(m->audioSource->isPlaying());
    while (qv::Time::realtimeSinceStartup() - opened < 0.55f) Frame();
    EXPECT_TRUE(m->audioSource->isPlaying());
    const float half = m->blackMask->color().a;
    // Only about a twentieth of the one-second fade has gone by here, so the bound of 0.8 leaves
    // room for an uneven frame.
    EXPECT_GT(half, 0.8f);
    while (qv::Time::realtimeSinceStartup() - opened < 1.6f) Frame();
    // The fade ends about 1.5 s after opening, and by 1.6 s the mask object is switched off, not
    // just transparent.
    EXPECT_FALSE(m->blackMask->gameObject().activeSelf());
    qv::Engine::Reset();
  }
}

class MainMenu : public menus_test::MenusFixture {
protected:
  void SetUp() override {
    MenusFixture::SetUp();
    std::vector<std::shared_ptr<QV::Data::CharaDataObject>> charas;
    // Three characters make 0 to 2 the valid partner indexes, and their different pictures tell
    // which one is shown.
    for (const char* picture : {"Chara/Quill", "Chara/Sumi", "UI/Panel"}) {
      auto c = std::make_shared<QV::Data::CharaDataObject>();
      c->illustration = picture;
      c->chapterName = picture;
      charas.push_back(c);
    }
    MainManager::Init(charas);
  }

  MainManager* Open() {
    qv::GameObject* screen = Ui("Main");
    screen->SetActive(false);
    auto* m = screen->AddComponent<MainManager>();
    m->chapterSelectButton = Add<qv::Button>("Play", screen);
    m->Partner = Add<qv::Image>("Partner", screen);
    m->levelDatasObjects = {Level("新手教程"), Level("Second")};
    screen->SetActive(true);
    return m;
  }
};

TEST_F(MainMenu, FirstPlayStartsTheTutorialAndTheNextOpensChapterSelect) {
  // The first half rests on settings that have not seen a game yet; with the flag already cleared
  // the button would open chapter select.
  ASSERT_TRUE(GlobalSettings::CurrentSettings().FirstPlay());
  MainManager* m = Open();
  auto banner = std::make_shared<QV::Gameplay::Activity::ActivityDataObject>();
  // Set after the screen is open, so the banners must be read when the button is pressed.
  m->activityDataObjects = {banner};
  m->chapterSelectButton->onClick.Invoke();
  Frame();
  ASSERT_TRUE(ChartSelectManager::TargetData);
  EXPECT_EQ(ChartSelectManager::TargetData->songName, "新手教程");
  EXPECT_EQ(ChartSelectManager::TargetData->TargetDiff, QV::Data::NeregolLevel::Reality);
  EXPECT_FALSE(ChartSelectManager::ChapterData);  // the gameplay scene supplies the chapter
  ASSERT_TRUE(ChartSelectManager::ActivityDataObjects);  // the tutorial's banners go along
  ASSERT_EQ(ChartSelectManager::ActivityDataObjects->size(), 1u);
  EXPECT_EQ(ChartSelectManager::ActivityDataObjects->front(), banner);
  EXPECT_EQ(ActiveScene(), "Scenes/GameplayScene");
  EXPECT_FALSE(GlobalSettings::CurrentSettings().FirstPlay());

  // Cleared so that the last check proves something: the second press opens chapter select without
  // choosing a chart.
  ChartSelectManager::TargetData = nullptr;
  m = Open();
  m->chapterSelectButton->onClick.Invoke();
  Frame();
  EXPECT_EQ(ActiveScene(), "Scenes/ChapterSelectScene");
  EXPECT_FALSE(ChartSelectManager::TargetData);
}

TEST_F(MainMenu, ShowsTheStoredPartnerAndHandsItToTheResultScreen) {
  // An index outside the list, 7 or -1, falls back to the first character.
  struct Case {
    int stored;
    int shown;
  } cases[] = {{2, 2}, {1, 1}, {7, 0}, {-1, 0}};
  for (const Case& c : cases) {
    StoreSettings([&](GlobalSettings& s) { s.SetPartner(c.stored); });
    MainManager* m = Open();
    EXPECT_EQ(m->Partner->sprite(),
              QV::Data::CatalogueAssets::LoadSprite(MainManager::charaDatas[c.shown]._Sprite))
        << c.stored;
    // The result screen's character is filled by opening the menu alone, without a press.
    ASSERT_TRUE(QV::GameUI::Result::ResultManager::CharaData);
    EXPECT_EQ(QV::GameUI::Result::ResultManager::CharaData->_Sprite,
              MainManager::charaDatas[c.shown]._Sprite);
    qv::Engine::Reset();
  }
  // If this picture did not load, the case with partner 2 could pass by comparing two null
  // sprites.
  EXPECT_NE(QV::Data::CatalogueAssets::LoadSprite("UI/Panel"), nullptr);
}

}  // namespace

namespace {

class MapScreen : public menus_test::MenusFixture {};

TEST_F(MapScreen, EachRouteOpensItsOwnSongsUnderTheMapChaptersName) {
  auto dawn = Level("Dawn"), dusk1 = Level("Dusk 1"), dusk2 = Level("Dusk 2");
  // The chapter holds the songs of both routes, so a route that handed over the whole chapter
  // would fail the list check below.
  auto chapter = Chapter("Crossroads", {dawn, dusk1, dusk2});
  // The display name differs from the identifier, so mixing up the two would show.
  chapter->chapterName = "Crossroads name";
  for (bool first : {true, false}) {
    // Static, and set by the route before, so it is cleared to make sure that the second route
    // hands over its own chapter.
    QV::GameUI::LevelSelect::LevelSelectManager::ChapterData.reset();
    qv::GameObject* screen = Ui("Map");
    screen->SetActive(false);
    auto* m = screen->AddComponent<QV::GameUI::Map::MapManager>();
    m->firstRouteButton = Add<qv::Button>("Dawn", screen);
    m->secondRouteButton = Add<qv::Button>("Dusk", screen);
    m->schapterDataObjects = {chapter};
    m->firstRouteLevels = {dawn};
    m->secondRouteLevels = {dusk1, dusk2};
    screen->SetActive(true);
    // Opening the map already makes it the scene the level list goes back to, before a route is
    // chosen.
    EXPECT_EQ(QV::GameUI::LevelSelect::LevelSelectManager::SceneToDo(), "Scenes/MapScene");
    (first ? m->firstRouteButton : m->secondRouteButton)->onClick.Invoke();
    Frame();
    EXPECT_EQ(ActiveScene(), "Scenes/LevelSelectionScene");
    const auto& handed = QV::GameUI::LevelSelect::LevelSelectManager::ChapterData;
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->chapterName, "Crossroads name");
    EXPECT_EQ(handed->identifier, "Crossroads");
    std::vector<std::string> songs;
    // The names are gathered in list order, so the comparison also catches songs that change
    // places.
    for (const auto& l : handed->levelData) songs.push_back(l->songName);
    const std::vector<std::string> expected =
        first ? std::vector<std::string>{"Dawn"} : std::vector<std::string>{"Dusk 1", "Dusk 2"};
    EXPECT_EQ(songs, expected);
    qv::Engine::Reset();
  }
}

}  // namespace
