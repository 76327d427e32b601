/*
 * Drives the level select screen through its buttons and frames: stepping between levels, walking
 * the tiers, score marks, the music preview and the start of a play. A test first stores settings
 * if it needs them and hands over a chapter with Hand, then builds the screen with Open and runs a
 * frame before reading it. The handed chapter, the tier filter and the level passed to the play
 * are static, so they outlive the screen, and tests that depend on them set them beforehand.
 */
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/data/DataContainers.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/LevelSelectHarder.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/LevelShowerControl.h"
#include "tests/game/menus/MenusFixture.h"

using QV::Data::NeregolLevel;
using QV::Gameplay::Managers::ChartSelectManager;
using QV::GameUI::LevelSelect::LevelSelectHarder;
using QV::GameUI::LevelSelect::LevelSelectManager;
using QV::GameUI::LevelSelect::LevelShowerControl;

namespace {

// Tiers are bit flags, so one value can name several. Neregol is left out, which lets tests
// remember or filter by a tier these levels do not offer.
constexpr NeregolLevel kRealityToRuin =
    NeregolLevel::Reality | NeregolLevel::Illusion | NeregolLevel::Twist | NeregolLevel::Ruin;

class LevelSelect : public menus_test::MenusFixture {
protected:
  void SetUp() override {
    MenusFixture::SetUp();
    // The filter is static and would carry over from another test. Zero means no filter.
    LevelSelectHarder::CurrentDiffs = static_cast<NeregolLevel>(0);
    for (int i = 0; i < 6; ++i) {
      // One pixel of four bytes, with a different shade for each mark; the largest value, 40 * 5 =
      // 200, still fits a byte.
      std::vector<std::uint8_t> px(4, static_cast<std::uint8_t>(40 * i));
      marks_[i] = qv::Sprite::Create(qv::Texture::FromPixels(1, 1, px.data()), 1);
    }
  }

  // Call it before Open, because the screen takes its levels from this static hand-over.
  void Hand(std::vector<std::shared_ptr<QV::Data::LevelDataObject>> levels) {
    LevelSelectManager::Init(Chapter("Test", std::move(levels))->CurrentData());
  }

  // The screen with every control; its frames have not run yet.
  LevelSelectManager* Open() {
    qv::GameObject* screen = Ui("LevelSelect");
    // Inactive while it is wired up, so the manager does not start with empty fields.
    screen->SetActive(false);
    auto* m = screen->AddComponent<LevelSelectManager>();
    // The builder makes a complete entry on each call, so each level gets its own set of controls.
    m->levelPrefab = qv::Template{
        "Test/Entry", [](qv::Transform* parent) {
          qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("Entry", parent);
          auto* e = go->AddComponent<LevelShowerControl>();
          // Loops over the addresses of the fields, so that the new controls land in the entry
          // itself.
          for (auto* t : {&e->songName, &e->songArt, &e->diff, &e->chartArt, &e->illusArt,
                          &e->diffNum, &e->score})
            *t = Add<qv::Text>("Text", go);
          e->scoreMark = Add<qv::Image>("Mark", go);
          e->illustration = Add<qv::Image>("Ill", go);
          e->backGround = Add<qv::Image>("Bg", go);
          return go;
        }};
    m->levelTransform = &Ui("Entries", screen)->transform();
    m->musicSource = screen->AddComponent<qv::AudioSource>();
    for (auto* b : {&m->startButton, &m->diffSet, &m->backButton})
      *b = Add<qv::Button>("B", screen);
    // Each neighbour button gets a parent of its own, because the screen hides the parent and not
    // the button when there is no neighbour.
    qv::GameObject* upParent = Ui("UpParent", screen);
    qv::GameObject* downParent = Ui("DownParent", screen);
    m->upLevel = Add<qv::Button>("Up", upParent);
    // The picture of the neighbouring level is shown on the button's own image.
    m->upLevel->gameObject().AddComponent<qv::Image>();
    m->downLevel = Add<qv::Button>("Down", downParent);
    m->downLevel->gameObject().AddComponent<qv::Image>();
    for (int i = 0; i < 6; ++i) {
      m->results[i] = Add<qv::Image>("Mark", screen);
      m->results[i]->SetSprite(marks_[i]);
    }
    screen->SetActive(true);
    return m;
  }

  // Needs a frame to have run after Open, as the entries and the index are read from the running
  // screen.
  static LevelShowerControl& Shown(LevelSelectManager* m) {
    return *m->LevelShowers()[m->NowIndex()];
  }

  std::shared_ptr<qv::Sprite> marks_[6];
};

// A remembered index outside the list is not wrapped by remainder: with three levels, 5 starts at
// 0, where 5 % 3 would give 2, and -1 starts at the last. The steps do wrap, so going up from 0
// leads to 2.
TEST_F(LevelSelect, StepsWrapAroundAndTheNeighboursShowTheWrappedLevels) {
  Hand({Level("A"), Level("B"), Level("C")});
  struct Case {
    int history;
    int startsAt;
    int step;
    int after;
  } cases[] = {{2, 2, +1, 0}, {0, 0, -1, 2}, {5, 0, +1, 1}, {-1, 2, -1, 1}};
  for (const Case& c : cases) {
    // Stored before the screen opens, since that is when the remembered index is picked up.
    StoreSettings([&](auto& s) { s.SetHistoryChart(c.history); });
    LevelSelectManager* m = Open();
    Frame();
    ASSERT_EQ(m->NowIndex(), c.startsAt) << "history " << c.history;
    (c.step > 0 ? m->downLevel : m->upLevel)->onClick.Invoke();
    EXPECT_EQ(m->NowIndex(), c.after);
    EXPECT_EQ(QV::Global::GlobalSettings::CurrentSettings().HistoryChart(), c.after);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(m->LevelShowers()[i]->gameObject().activeSelf(), i == c.after);
    const auto& levels = LevelSelectManager::LevelData();
    // Adding 2 modulo 3 is one step back without a negative index: for level 0 the upper button
    // shows level 2.
    EXPECT_EQ(m->upLevel->gameObject().GetComponent<qv::Image>()->sprite(),
              levels[(c.after + 2) % 3]->GetIllustration());
    EXPECT_EQ(m->downLevel->gameObject().GetComponent<qv::Image>()->sprite(),
              levels[(c.after + 1) % 3]->GetIllustration());
    EXPECT_EQ(Shown(m).songName->text(), levels[c.after]->songName);
    // Drops this case's screen before the next one opens; the handed levels are static and are
    // used again.
    qv::Engine::Reset();
  }
}

TEST_F(LevelSelect, AChapterOfOneLevelHidesBothNeighbourButtons) {
  Hand({Level("Only")});
  LevelSelectManager* m = Open();
  Frame();
  EXPECT_FALSE(m->upLevel->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(m->downLevel->transform().parent()->gameObject().activeSelf());
}

TEST_F(LevelSelect, NoChapterOrNoLevelsGoesBackToTheEntryScreen) {
  // Covers two separate conditions: no chapter at all, and a chapter whose list is empty.
  for (bool withChapter : {false, true}) {
    if (withChapter)
      Hand({});
    else
      LevelSelectManager::ChapterData.reset();
    Open();
    Frame();
    EXPECT_EQ(ActiveScene(), "Scenes/EntryScene");
    qv::Engine::Reset();
  }
}

TEST_F(LevelSelect, TierButtonWalksEveryTierBetweenTheLowestAndHighestOffered) {
  // Just the two ends are offered, yet the walk passes through Illusion and Twist as well, and
  // from Ruin it returns to Reality.
  Hand({Level("Gap", NeregolLevel::Reality | NeregolLevel::Ruin)});
  LevelSelectManager* m = Open();
  Frame();
  const std::pair<NeregolLevel, const char*> walk[] = {{NeregolLevel::Reality, "RL"},
                                                       {NeregolLevel::Illusion, "IS"},
                                                       {NeregolLevel::Twist, "TT"},
                                                       {NeregolLevel::Ruin, "RU"},
                                                       {NeregolLevel::Reality, "RL"}};
  for (size_t i = 0; i < std::size(walk); ++i) {
    // The first round checks the opening state, so the button is pressed from the second on.
    if (i > 0) m->diffSet->onClick.Invoke();
    EXPECT_EQ(m->NowDiff(), walk[i].first) << i;
    EXPECT_EQ(Shown(m).diff->text(), walk[i].second) << i;
    EXPECT_EQ(QV::Global::GlobalSettings::CurrentSettings().HistoryDiff(), walk[i].first);
  }
  // The number and designer follow the tier: Twist of the fixture is 9.7 by "c2".
  m->diffSet->onClick.Invoke();
  m->diffSet->onClick.Invoke();
  EXPECT_EQ(Shown(m).diffNum->text(), "9+");
  EXPECT_EQ(Shown(m).chartArt->text(), "谱师：c2");
}

TEST_F(LevelSelect, RememberedTierAboveTheRangeShowsRuinOnHiddenEntriesAndRealityOnScreen) {
  StoreSettings([](auto& s) { s.SetHistoryDiff(NeregolLevel::Neregol); });
  Hand({Level("A", kRealityToRuin), Level("B", kRealityToRuin)});
  LevelSelectManager* m = Open();
  Frame();
  // Entry 1 is hidden, as the screen opens on entry 0. The two fall back differently: the hidden
  // one to the highest tier offered, the one on screen to the lowest.
  EXPECT_EQ(m->LevelShowers()[1]->diff->text(), "RU");
  EXPECT_EQ(m->LevelShowers()[1]->diffNum->text(), "12");
  EXPECT_EQ(Shown(m).diff->text(), "RL");
  EXPECT_EQ(m->NowDiff(), NeregolLevel::Reality);
}

TEST_F(LevelSelect, ScoreMarksStartAtTheirBands) {
  Hand({Level("A")});
  LevelSelectManager* m = Open();
  Frame();
  const std::pair<int32_t, int> bands[] = {{0, 0},      {799999, 0}, {800000, 1}, {899999, 1},
                                           {900000, 2}, {939999, 2}, {940000, 3}, {959999, 3},
                                           {960000, 4}, {989999, 4}, {990000, 5}, {1000000, 5}};
  for (const auto& [score, mark] : bands) {
    m->ShowScore(Shown(m), score);
    EXPECT_EQ(Shown(m).ScoreMark->sprite(), marks_[mark]) << score;
    EXPECT_EQ(Shown(m).BestScore->text(), std::to_string(score));
  }
}

// Halves count as the upper part, so 12.5 gets the plus, while a negative whole number is printed
// as it is.
TEST_F(LevelSelect, DifficultyNumberShowsPlusForTheUpperHalf) {
  const std::pair<double, const char*> cases[] = {{12.7, "12+"}, {12.4, "12"}, {13, "13"},
                                                  {12.5, "12+"}, {0, "0"},     {-1, "-1"}};
  for (const auto& [num, text] : cases) EXPECT_EQ(LevelShowerControl::DiffNumText(num), text);
}

// For a 100-second song, a start that is zero, negative or not a number moves to 43.25. An end
// that comes too soon is set 8.5 seconds after the start: (30, 32) becomes 30 to 38.5, while the
// 3.5 seconds of (30, 33.5) are accepted. In the first case the moved start lies past the end of
// 20, so both are corrected.
TEST_F(LevelSelect, PreviewTimesAreCorrectedWithALogLineEach) {
  const char* startLine = "音频开始预览时间有毛病, 已自动调节";
  const char* endLine = "音频结束预览时间有毛病, 已自动调节";
  struct Case {
    std::pair<float, float> preview;
    float start, end;
    bool startLogged, endLogged;
  } cases[] = {
      {{0, 20}, 43.25f, 51.75f, true, true},  {{30, 32}, 30, 38.5f, false, true},
      {{30, 33.5f}, 30, 33.5f, false, false}, {{-4, 70}, 43.25f, 70, true, false},
      {{NAN, 60}, 43.25f, 60, true, false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a line logged earlier cannot satisfy a later check.
    logLines.clear();
    const auto w = LevelSelectManager::PreviewWindowFor(c.preview, 100.0f);
    EXPECT_FLOAT_EQ(w.start, c.start) << c.preview.first;
    EXPECT_FLOAT_EQ(w.end, c.end) << c.preview.second;
    EXPECT_EQ(Logged(startLine), c.startLogged);
    EXPECT_EQ(Logged(endLine), c.endLogged);
  }
}

TEST_F(LevelSelect, PreviewLoopsWithItsVolumeFadingAlongTheCurve) {
  // A 100-second song at a low rate keeps the fixture small; (0, 20) becomes
  // the 8.5 s loop from 43.25 s.
  auto level = Level("Song", NeregolLevel::Reality, {0, 20});
  auto clip = qv::AudioClip::Create("song", 100 * 1000, 1, 1000);
  level->CurrentData()->MusicClipPath = "song";
  // Stands in for loading from disk and returns the clip made above, whatever path is asked for.
  QV::Data::LevelData::SongClipLoader = [clip](const std::string&) { return clip; };
  Hand({level});
  LevelSelectManager* m = Open();
  // The middle key is 0.2 and not 0.5, so a reading halfway through a fade tells the curve from a
  // straight ramp.
  m->musicVolumeCurve = qv::AnimationCurve({{0, 0}, {0.5f, 0.2f}, {1, 1}});
  Frame();
  while (!m->musicSource->isPlaying()) Frame();
  // Playback begins some frames after opening, so the elapsed times below count from here.
  const float started = qv::Time::time();
  EXPECT_NEAR(m->musicSource->time(), 43.25f, 0.02f);

  // Moves time forward only, so calls must come with growing values. It returns the volume
  // reached.
  auto at = [&](float elapsed) {
    while (qv::Time::time() - started < elapsed - 1e-4f) Frame();
    return m->musicSource->volume();
  };
  // The fade lasts 1.75 seconds, so 0.875 is the curve's midpoint and 1.8 is already at full
  // volume.
  EXPECT_NEAR(at(0.875f), 0.2f, 0.02f);  // halfway up the fade in
  EXPECT_NEAR(at(1.8f), 1.0f, 1e-6f);
  EXPECT_NEAR(at(4.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(at(8.5f - 0.875f), 0.2f, 0.02f);  // halfway down the fade out
  EXPECT_NEAR(m->musicSource->time(), 43.25f + 8.5f - 0.875f, 0.05f);
  at(8.6f);
  EXPECT_NEAR(m->musicSource->time(), 43.25f, 0.1f);  // the loop started over
  EXPECT_TRUE(m->musicSource->isPlaying());
}

// The filter is compared with the tiers the level offers, not with the tier chosen: Ruin lets the
// play start on Illusion, while Neregol, which the level lacks, blocks it.
TEST_F(LevelSelect, StartHandsTheLevelOverUnlessTheTierFilterShutsIt) {
  struct Case {
    NeregolLevel filter;
    bool starts;
  } cases[] = {{static_cast<NeregolLevel>(0), true},
               {NeregolLevel::Neregol, false},
               {NeregolLevel::Ruin, true}};
  for (const Case& c : cases) {
    // A press of the tier button is remembered, so the history is set back to Reality; otherwise
    // the single press below would not land on Illusion in later cases.
    StoreSettings([](auto& s) { s.SetHistoryDiff(NeregolLevel::Reality); });
    Hand({Level("A", kRealityToRuin)});
    // Cleared so that a level found afterwards can come just from this case's start button.
    ChartSelectManager::TargetData = nullptr;
    LevelSelectHarder::CurrentDiffs = c.filter;
    LevelSelectManager* m = Open();
    Frame();
    m->diffSet->onClick.Invoke();  // Illusion
    m->startButton->onClick.Invoke();
    m->startButton->onClick.Invoke();  // a second press changes nothing
    Frames(3);
    if (c.starts) {
      ASSERT_TRUE(ChartSelectManager::TargetData);
      EXPECT_EQ(ChartSelectManager::TargetData->songName, "A");
      EXPECT_EQ(ChartSelectManager::TargetData->TargetDiff, NeregolLevel::Illusion);
      EXPECT_EQ(ChartSelectManager::TargetData->usingLevelDiffs, c.filter);
      EXPECT_EQ(ActiveScene(), "Scenes/GameplayScene");
    } else {
      EXPECT_FALSE(ChartSelectManager::TargetData);
      EXPECT_NE(ActiveScene(), "Scenes/GameplayScene");
    }
    qv::Engine::Reset();
  }
}

TEST_F(LevelSelect, StartWaitsForTheScreenAndEntryAnimations) {
  Hand({Level("A")});
  ChartSelectManager::TargetData = nullptr;
  LevelSelectManager* m = Open();
  auto clip = std::make_shared<qv::AnimationClip>("start");
  // The curve runs from 1 to 0.5 over half a second, which gives the animation its length.
  clip->SetCurve("", "localScale.x", qv::AnimationCurve::Linear(0, 1, 0.5f, 0.5f));
  m->_canvas = m->gameObject().AddComponent<qv::Animation>();
  // Without this the animation could run on its own from activation; here the start button has to
  // set it off.
  m->_canvas->SetPlayAutomatically(false);
  m->_canvas->AddClip(clip);
  Frame();
  m->startButton->onClick.Invoke();
  Frames(20);  // a third of a second: the animation still runs
  EXPECT_FALSE(ChartSelectManager::TargetData);
  // Forty frames make two thirds of a second, past the end of the half-second animation, so the
  // hand-over has now happened.
  Frames(20);
  ASSERT_TRUE(ChartSelectManager::TargetData);
  EXPECT_EQ(ActiveScene(), "Scenes/GameplayScene");
}

}  // namespace
