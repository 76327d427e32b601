/*
 * Drives the chapter carousel with fed touches, arrow keys and directly set scroll positions, and
 * checks the focus, the spring-back, the fading of cards and the scene that opens. Open hands the
 * chapters over through a static call, builds the screen by hand and activates it last; the tests
 * then advance it frame by frame. The focused chapter is also kept in the player preferences,
 * which is how it survives from one screen to the next.
 */
#include <cmath>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/data/DataContainers.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/ChapterShowerControl.h"
#include "game/menus/LevelSelectManager.h"
#include "tests/game/menus/MenusFixture.h"

using QV::GameUI::ChapterSelect::ChapterSelectManager;
using QV::GameUI::ChapterSelect::ChapterShowerControl;
using QV::GameUI::LevelSelect::LevelSelectManager;

namespace {

class ChapterSelect : public menus_test::MenusFixture {
protected:
  // A screen over `n` chapters "C0".."Cn-1", each with one level.
  ChapterSelectManager* Open(int n, float scrollSpeed = 20, float bounceSpeed = 2) {
    std::vector<std::shared_ptr<QV::Data::ChapterDataObject>> chapters;
    for (int i = 0; i < n; ++i) {
      const std::string id = "C" + std::to_string(i);
      chapters.push_back(Chapter(id, {Level(id + " song")}));
    }
    // The chapters are static state of the manager and have to be there before the screen is
    // activated, since the focus is already worked out when Open returns.
    ChapterSelectManager::Init(chapters);
    qv::GameObject* screen = Ui("ChapterSelect");
    // The screen stays inactive while its fields are filled, so that its setup on activation finds
    // the template, the button and the speeds.
    screen->SetActive(false);
    auto* m = screen->AddComponent<ChapterSelectManager>();
    m->chapterShowerPrefab = qv::Template{
        "Test/Card", [](qv::Transform* parent) {
          qv::GameObject* card = qv::GameObject::Create<qv::RectTransform>("Card", parent);
          auto* c = card->AddComponent<ChapterShowerControl>();
          c->backGround = Add<qv::Image>("Bg", card);
          c->illustration = Add<qv::Image>("Ill", card);
          c->chapterName = Add<qv::Text>("Name", card);
          c->chapterIntroduction = Add<qv::Text>("Intro", card);
          return card;
        }};
    m->chapterTransform = &Ui("Cards", screen)->transform();
    m->startButton = Add<qv::Button>("Start", screen);
    m->line = Add<qv::Image>("Line", screen);
    m->scrollSpeed = scrollSpeed;
    m->bounceSpeed = bounceSpeed;
    // The middle key bends the curve: halfway through, a spring-back stands at 0.8 of its way,
    // where a straight line would give 0.5.
    m->bounceCurve = qv::AnimationCurve({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    screen->SetActive(true);
    return m;
  }

  // Holds finger 0 down and moves it by dx pixels a frame.
  void Drag(float dx, int frames) {
    // The first frame puts the finger down without moving it, so a drag of 3 frames makes exactly
    // 3 shifts of dx.
    Frame([&] { qv::Input::FeedTouch(0, qv::TouchPhase::Began, x_, 300); });
    for (int i = 0; i < frames; ++i) {
      x_ += dx;
      Frame([&] { qv::Input::FeedTouch(0, qv::TouchPhase::Moved, x_, 300); });
    }
  }
  void Release() {
    // The finger lifts at the last x_, so the release itself adds no movement.
    Frame([&] { qv::Input::FeedTouch(0, qv::TouchPhase::Ended, x_, 300); });
  }

  // Finger position in pixels. It carries on from one Drag to the next within a test and gives
  // Release the place to lift from.
  float x_ = 600;
};

TEST_F(ChapterSelect, ScrollPositionFocusesTheNearestChapterWithTiesToEven) {
  ChapterSelectManager* m = Open(4);
  // Halves go to the even neighbour: 1.5 and 2.5 both focus chapter 2, and 0.5 focuses chapter 0.
  // The position may run half a chapter past the first card, so -0.5 is accepted and focuses 0.
  struct Case {
    float scroll;
    int focus;
  } cases[] = {{1.5f, 2}, {2.5f, 2}, {0.5f, 0}, {0.51f, 1}, {3.4f, 3}, {-0.5f, 0}};
  for (const Case& c : cases) {
    m->SetScrollIndex(c.scroll);
    EXPECT_EQ(m->ScrollIndex(), c.scroll);
    EXPECT_EQ(m->NowIndex(), c.focus) << "at " << c.scroll;
    EXPECT_EQ(qv::PlayerPrefs::GetString(ChapterSelectManager::LastKey),
              "C" + std::to_string(c.focus));
  }
  // Outside the carousel (or not a number) the position stays where it was.
  for (float outside : {-0.51f, 3.51f, std::numeric_limits<float>::quiet_NaN()}) {
    // The last accepted position was -0.5, so that is the value a refused one must leave in place.
    // NaN needs its own case because comparisons with it are false.
    m->SetScrollIndex(outside);
    EXPECT_EQ(m->ScrollIndex(), -0.5f);
    EXPECT_EQ(m->NowIndex(), 0);
  }
}

TEST_F(ChapterSelect, DragMovesByGainTimesPixelsAndIgnoresOnePixel) {
  // Dragging left raises the position, by 0.02 a pixel at this speed: -10 pixels a frame for 3
  // frames takes 1.5 to 2.1. A shift of one pixel either way counts as a still finger, while two
  // pixels already move it.
  struct Case {
    float dx;
    float perFrame;
  } cases[] = {{-10, 0.2f}, {10, -0.2f}, {-1, 0}, {1, 0}, {-2, 0.04f}};
  for (const Case& c : cases) {
    ChapterSelectManager* m = Open(4);
    m->SetScrollIndex(1.5f);
    Drag(c.dx, 3);
    EXPECT_NEAR(m->ScrollIndex(), 1.5f + 3 * c.perFrame, 1e-5f) << "dx " << c.dx;
    EXPECT_FALSE(m->bounceDuration);  // no spring-back while the finger is down
    qv::Engine::Reset();
    qv::Input::Reset();
  }
}

TEST_F(ChapterSelect, ReleaseSpringsBackAlongTheCurveAtBounceSpeed) {
  ChapterSelectManager* m = Open(4, 20, 2);
  m->SetScrollIndex(1.4f);
  Drag(0.5f, 1);  // a finger on the glass, too little to move it
  Release();      // the release frame still sees the finger
  Frame();        // first frame without a finger: the spring-back begins
  ASSERT_TRUE(m->bounceDuration);
  // The length is the distance to the nearest chapter over the bounce speed: from 1.4 to chapter 1
  // is 0.4, and 0.4 / 2 gives 0.2 s.
  EXPECT_NEAR(*m->bounceDuration, 0.2f, 1e-6f);
  const float start = qv::Time::time();
  while (qv::Time::time() - start < 0.1f - 1e-4f) Frame();
  // Halfway through its 0.2 s the curve stands at 0.8 of the way to chapter 1.
  EXPECT_NEAR(m->ScrollIndex(), 1.4f - 0.8f * 0.4f, 0.02f);
  // These frames carry it past the remaining 0.1 s, after which the position must be exactly 1,
  // with no rounding left over.
  Frames(8);
  EXPECT_EQ(m->ScrollIndex(), 1.0f);
  EXPECT_EQ(m->NowIndex(), 1);

  // At rest the spring-back has no length and moves nothing.
  Frame();
  // Clearing the duration makes the next frame without a finger measure a new spring-back. The
  // carousel stands exactly on chapter 1, so distance and length are both 0.
  m->bounceDuration.reset();
  Frame();
  EXPECT_EQ(*m->bounceDuration, 0.0f);
  EXPECT_EQ(m->ScrollIndex(), 1.0f);
}

TEST_F(ChapterSelect, StartOpensTheChapterOnlyWhenTheCarouselRests) {
  // Being 0.003 past chapter 1 still counts as resting, being 0.005 short of it does not. At -0.3,
  // before the first card, chapter 0 opens all the same. Chapter 2 leads to the map instead of the
  // level list, so no chapter is handed over, which -1 stands for.
  struct Case {
    float scroll;
    std::string scene;  // empty: stays
    int chapter;
  } cases[] = {{1.003f, "Scenes/LevelSelectionScene", 1},
               {0.995f, "", -1},
               {-0.3f, "Scenes/LevelSelectionScene", 0},
               {2.0f, "Scenes/MapScene", -1}};
  for (const Case& c : cases) {
    // The history starts at values no opening case produces, so a rewritten history can be told
    // from an untouched one.
    StoreSettings([](auto& s) {
      s.SetHistoryChapter(3);
      s.SetHistoryChart(1);
    });
    // This is static, so a chapter handed over in an earlier case would otherwise satisfy or break
    // the checks below.
    LevelSelectManager::ChapterData.reset();
    ChapterSelectManager* m = Open(4);
    m->SetScrollIndex(c.scroll);
    const std::string before = ActiveScene();
    m->IntoLevelSelect();
    Frame();
    const auto s = QV::Global::GlobalSettings::CurrentSettings();
    if (c.scene.empty()) {
      EXPECT_EQ(ActiveScene(), before) << c.scroll;
    } else {
      EXPECT_EQ(ActiveScene(), c.scene) << c.scroll;
    }
    if (c.chapter >= 0) {
      ASSERT_TRUE(LevelSelectManager::ChapterData) << c.scroll;
      EXPECT_EQ(LevelSelectManager::ChapterData->identifier, "C" + std::to_string(c.chapter));
      EXPECT_EQ(s.HistoryChapter(), c.chapter);
      EXPECT_EQ(s.HistoryChart(), 0);
    } else {
      // Neither resting between chapters nor opening the map touches the history.
      EXPECT_FALSE(LevelSelectManager::ChapterData) << c.scroll;
      EXPECT_EQ(s.HistoryChapter(), 3);
      EXPECT_EQ(s.HistoryChart(), 1);
    }
    qv::Engine::Reset();
  }
}

TEST_F(ChapterSelect, CardsFadeWithDistanceAndTheLineTakesTheChapterColour) {
  ChapterSelectManager* m = Open(4);
  // Contents lose half their opacity per chapter of distance: at 2.9 card 1 is 1.9 away and has
  // 0.05, card 2 is 0.9 away and has 0.55. The background is gone at half a chapter. The line
  // follows the chapter last reached, not the nearest: at 2.9 it still has the colour of 2.0.
  struct Case {
    float scroll;
    float bg0, content0, content1, content2;
    qv::Color line;
  } cases[] = {
      {0.0f, 1, 1, 0.5f, 0, qv::Color(1, 0.78f, 0.82f, 1)},
      {0.5f, 0, 0.75f, 0.75f, 0.25f, qv::Color(1, 0.78f, 0.82f, 1)},
      {1.0f, 0, 0.5f, 1, 0.5f, qv::Color(0, 0.87f, 1, 1)},
      {2.0f, 0, 0, 0.5f, 1, qv::Color(0.7f, 0.5f, 1, 1)},
      {2.9f, 0, 0, 0.05f, 0.55f, qv::Color(0.7f, 0.5f, 1, 1)},
      {3.0f, 0, 0, 0, 0.5f, qv::Color(0, 0.87f, 1, 1)},
  };
  for (const Case& c : cases) {
    m->SetScrollIndex(c.scroll);
    m->bounceDuration = 1;  // hold the carousel where it was put
    // With a start 100 s ahead, none of the curve has run yet, so the frame leaves the position at
    // the start index instead of pulling 0.5 or 2.9 towards a chapter.
    m->bounceStartTime = qv::Time::time() + 100;
    m->bounceStartScrollIndex = c.scroll;
    Frame();
    ASSERT_EQ(m->ScrollIndex(), c.scroll);
    const auto& cards = m->ChapterShowers;
    EXPECT_NEAR(cards[0]->backGround->color().a, c.bg0, 1e-5f) << c.scroll;
    EXPECT_NEAR(cards[0]->chapterName->color().a, c.content0, 1e-5f) << c.scroll;
    EXPECT_NEAR(cards[1]->illustration->color().a, c.content1, 1e-5f) << c.scroll;
    EXPECT_NEAR(cards[2]->chapterIntroduction->color().a, c.content2, 1e-5f) << c.scroll;
    EXPECT_EQ(cards[0]->chapterName->color().r, 0);  // texts are black, pictures white
    EXPECT_EQ(cards[1]->illustration->color().r, 1);
    const qv::Color got = m->line->color();
    EXPECT_TRUE(got.r == c.line.r && got.g == c.line.g && got.b == c.line.b) << c.scroll;
  }
  // The card in focus moves to the drawing slot the screen reserves for it.
  m->SetScrollIndex(1.0f);
  EXPECT_EQ(m->ChapterShowers[1]->transform().GetSiblingIndex(), m->topOrder);
}

TEST_F(ChapterSelect, FocusComesBackFromTheStoredIdentifier) {
  struct Case {
    std::string stored;
    int focus;
  } cases[] = {{"C3", 3}, {"  ", 0}, {"Gone", 0}, {"", 0}};
  for (const Case& c : cases) {
    // The preference is written before Open, because the screen reads it while being set up.
    ASSERT_TRUE(qv::PlayerPrefs::SetString(ChapterSelectManager::LastKey, c.stored));
    ChapterSelectManager* m = Open(4);
    EXPECT_EQ(m->NowIndex(), c.focus) << "'" << c.stored << "'";
    // An identifier that matches no chapter is replaced as well: after "Gone" the stored value is
    // C0.
    EXPECT_EQ(qv::PlayerPrefs::GetString(ChapterSelectManager::LastKey),
              "C" + std::to_string(c.focus));
    qv::Engine::Reset();
  }
}

TEST_F(ChapterSelect, ArrowKeysStepTheFocusAndTheCarouselFollows) {
  ChapterSelectManager* m = Open(3);
  Frame([] { qv::Input::FeedKey(qv::KeyCode::RightArrow, true); });
  EXPECT_EQ(m->NowIndex(), 1);
  EXPECT_EQ(m->ScrollIndex(), 1.0f);
  // The key is still down here, and holding it must not step again: one press is one step.
  Frames(10);
  EXPECT_EQ(m->ScrollIndex(), 1.0f);
  Frame([] { qv::Input::FeedKey(qv::KeyCode::RightArrow, false); });
  Frame([] { qv::Input::FeedKey(qv::KeyCode::LeftArrow, true); });
  EXPECT_EQ(m->NowIndex(), 0);
  // The key has to come up first, or the second press would be no new press and the stop at card 0
  // would go untested.
  Frame([] { qv::Input::FeedKey(qv::KeyCode::LeftArrow, false); });
  Frame([] { qv::Input::FeedKey(qv::KeyCode::LeftArrow, true); });
  EXPECT_EQ(m->ScrollIndex(), 0.0f);  // the first card is the end
}

}  // namespace
