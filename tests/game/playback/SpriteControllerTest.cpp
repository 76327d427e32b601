/*
 * Checks how SpriteController changes what a SpriteRenderer shows: cross-fades that run as
 * executors on fixed steps, a small random colour shimmer on frames, sleeping while idle, and
 * plain swaps that remember the last sprite. The fade tests call FixedUpdate by hand to see single
 * steps, the others run whole frames. Sprites are compared by pointer, which needs Resources to
 * hand out the same object for the same name. A last test covers the shimmer's random generator by
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/playback/ShimmerRandom.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/playback/SpriteController.h"
#include "tests/game/playback/NotesFixture.h"

using playback_test::NotesFixture;
using UIController::SpriteController;

namespace {

class SpriteControllerTest : public NotesFixture {
protected:
  // The renderer gets its sprite before the controller is added, since the controller already
  // holds it as LastSprite_ before any frame has run.
  SpriteController* Pictured(const char* sprite) {
    qv::GameObject* o = qv::GameObject::Create("picture");
    o->AddComponent<qv::SpriteRenderer>()->SetSprite(Picture(sprite));
    return o->AddComponent<SpriteController>();
  }
};

TEST_F(SpriteControllerTest, CrossFadeThroughBlackSwapsJustPastHalfWay) {
  SpriteController* s = Pictured("Tap");
  s->UpdateSprite2(Picture("TapMultiple"), 20);
  ASSERT_EQ(s->FixedExecutor.size(), 1u);
  struct Step {
    int step;
    float grey;
    const char* shown;
  };
  // With 20 steps half is 10. The first part darkens by 1 - step/10 and runs one step past black,
  // so step 11 gives -0.1; the second brightens by (step - 10)/10, so step 12 gives 0.2 with the
  // new sprite.
  const std::vector<Step> expected = {{1, 0.9f, "Tap"},          {10, 0.0f, "Tap"},
                                      {11, -0.1f, "Tap"},        {12, 0.2f, "TapMultiple"},
                                      {19, 0.9f, "TapMultiple"}, {20, 1.0f, "TapMultiple"}};
  std::size_t next = 0;
  for (int step = 1; step <= 20; ++step) {
    // Called directly, so one turn of the loop is exactly one fade step whatever the frame clock
    // does.
    s->FixedUpdate();
    const qv::Color c = s->GetColor();
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    if (next < expected.size() && expected[next].step == step) {
      EXPECT_NEAR(c.r, expected[next].grey, 1e-6f) << "step " << step;
      EXPECT_EQ(s->GetNow(), Picture(expected[next].shown)) << "step " << step;
      ++next;
    }
  }
  EXPECT_TRUE(s->isEnd);
  EXPECT_EQ(s->LastSprite_, Picture("Tap"));
  EXPECT_TRUE(s->FixedExecutor.empty()) << "the fade ends on its last step";
}

TEST_F(SpriteControllerTest, CrossFadeThroughTransparencyKeepsTheColourWhite) {
  SpriteController* s = Pictured("Tap");
  s->UpdateSprite2A(Picture("Flick"), 4);
  std::vector<float> alpha;
  for (int i = 0; i < 4; ++i) {
    s->FixedUpdate();
    EXPECT_FLOAT_EQ(s->GetColor().r, 1.0f);
    alpha.push_back(s->GetColor().a);
  }
  // half = 2: ranks 3, 2 and 1 fall in the first half (down past zero), 0 in the second.
  EXPECT_EQ(alpha, (std::vector<float>{0.5f, 0.0f, -0.5f, 1.0f}));
  EXPECT_EQ(s->GetNow(), Picture("Flick"));
}

TEST_F(SpriteControllerTest, ShimmerStaysCloseToTheLastColourAndInRangeAndOpaque) {
  SpriteController* s = Pictured("Tap");
  s->isRandomVariations = true;
  // Red and green start at the ends of the range to test the clamping, blue in the middle where it
  // can move either way, and the alpha of 0.2 must be raised to 1.
  s->SetColor(1.0f, 0.0f, 0.5f, 0.2f);
  qv::Color last = s->GetColor();
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    const qv::Color c = s->GetColor();
    for (auto [now, before] :
         {std::pair{c.r, last.r}, std::pair{c.g, last.g}, std::pair{c.b, last.b}}) {
      // A channel moves at most 0.0003 a frame; the 1e-7 allows for float rounding.
      EXPECT_LE(std::fabs(now - before), 0.0003f + 1e-7f);
      EXPECT_GE(now, 0.0f);
      EXPECT_LE(now, 1.0f);
    }
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    moved = moved || c.b != last.b;
    last = c;
  }
  EXPECT_TRUE(moved);
}

TEST_F(SpriteControllerTest, AnIdlePictureSleepsUntilAFadeWakesIt) {
  SpriteController* s = Pictured("Tap");
  s->sleepWhenIdle = true;
  Frames(1);
  EXPECT_FALSE(s->enabled());
  s->UpdateSprite2(Picture("Hold"), 4);
  // The fade must enable the component itself, because a disabled one runs no executors and the
  // fade would never advance.
  EXPECT_TRUE(s->enabled());
  Frames(10);  // four fixed steps and then some
  EXPECT_EQ(s->GetNow(), Picture("Hold"));
  EXPECT_FLOAT_EQ(s->GetColor().r, 1.0f);
  EXPECT_FALSE(s->enabled()) << "asleep again once the fade is over";
}

TEST_F(SpriteControllerTest, SwapsRememberWhatWasShownAndMissingPicturesShowNothing) {
  SpriteController* s = Pictured("Tap");
  EXPECT_EQ(s->LastSprite_, Picture("Tap"));
  s->Sprite_ = Picture("Hold");
  // Without an argument the picture comes from Sprite_, and the one it replaces becomes
  // LastSprite_.
  s->UpdateSprite();
  EXPECT_EQ(s->GetNow(), Picture("Hold"));
  EXPECT_EQ(s->LastSprite_, Picture("Tap"));
  s->UpdateSprite(Picture("Drag"));
  EXPECT_EQ(s->LastSprite_, Picture("Tap")) << "showing a sprite is not a swap";
  s->LoadFromResources("NoSuchPicture");
  EXPECT_EQ(s->GetNow(), nullptr);
  // Loading counts as a swap even when nothing is found, so Drag, shown just before, is
  // remembered.
  EXPECT_EQ(s->LastSprite_, Picture("Drag"));

  // Nothing to draw on: the controller takes itself away.
  qv::GameObject* bare = qv::GameObject::Create("bare");
  bare->AddComponent<SpriteController>();
  Frames(1);
  EXPECT_EQ(bare->GetComponent<SpriteController>(), nullptr);
}

}  // namespace

// The shimmer's generator: steps fill [-1, 1) evenly and the same seed gives
// the same shimmer in every play.
TEST(ShimmerRandomTest, StepsAreEvenInTheRangeAndRepeatForASeed) {
  // a and b share a seed and must agree on every draw; other has its own and must differ on more
  // than 99% of them.
  Main::ShimmerRandom a(20240611u), b(20240611u), other(7u);
  int below = 0, differ = 0;
  double sum = 0;
  float low = 1, high = -1;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const float x = a.Step();
    ASSERT_EQ(x, b.Step());
    differ += x != other.Step() ? 1 : 0;
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    below += x < 0 ? 1 : 0;
    sum += x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  // Over 100000 even draws, chance moves the mean by about 0.002, so 0.01 leaves ample room, and
  // the fixed seeds make the result the same on every run.
  EXPECT_NEAR(static_cast<double>(below) / kDraws, 0.5, 0.01);
  EXPECT_NEAR(sum / kDraws, 0.0, 0.01);
  // About 50 of the draws should fall within 0.001 of each end.
  EXPECT_LT(low, -0.999f);
  EXPECT_GT(high, 0.999f);
  EXPECT_GT(differ, kDraws * 99 / 100);
  Main::ShimmerRandom zero(0u);  // a zero state would stay zero for ever
  EXPECT_NE(zero.Step(), zero.Step());
  // A colour's three draws at once are the next three steps.
  Main::ShimmerRandom three(20240611u), one(20240611u);
  for (int i = 0; i < 1000; ++i) {
    // Steps3 must also use up exactly three draws, or the two generators would part from the
    // second round on.
    const Main::ShimmerRandom::Three t = three.Steps3();
    ASSERT_EQ(t.a, one.Step());
    ASSERT_EQ(t.b, one.Step());
    ASSERT_EQ(t.c, one.Step());
  }
}
