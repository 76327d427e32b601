/*
 * Checks keyframe-style animations, the collections that hold them and the sprite controller that
 * fades between pictures. An animation gets its time and value bounds first, then SetCurrent
 * places it on the clock, and GetValue reads the result for that moment. A collection has no clock
 * of its own here: the tests move its stored animations one by one before asking it for a value.
 * The sprite tests write small pictures to a temporary resource root, then drive the controller by
 * hand through FixedUpdate or let the engine take one step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "game/util/AnimationBool.h"
#include "game/util/AnimationFloat.h"
#include "game/util/AnimationInt.h"
#include "game/util/AnimationVec3.h"
#include "game/util/DebugColor.h"
#include "game/util/FlexibleFloat.h"
#include "game/util/FlexibleVec3.h"
#include "game/util/SpriteController.h"
#include "tests/support/TempDir.h"

using namespace Base::Animation;

namespace {

// A has to be named by the caller, while T is deduced from the two values, so both must have the
// same type. The curve is left at its default, which the midpoint checks below expect to be a
// straight line.
template <class A, class T>
A Linear(float start, float end, T from, T to) {
  A a;
  a.time = {start, end};
  a.value = {from, to};
  return a;
}

TEST(Animations, ReportTheirStateAndOnlyRunningOnesGiveAValue) {
  auto f = Linear<AnimationFloat>(0, 2, 10.0f, 20.0f);
  // Before the first SetCurrent an animation has a state of its own, and its value reads as 0 even
  // though it starts from 10.
  EXPECT_EQ(f.state, State::unsafe_);
  EXPECT_EQ(f.GetValue(), 0.0f);
  struct Step {
    float now;
    State state;
    float value;
  };
  // The running span includes its start but not its end: at 0 the value is 10, at 1 it is 10 + 10
  // * 0.5 = 15, and at 2 the animation is already over, giving 0 and not the final 20.
  for (const Step& s : {Step{-1, State::ready, 0}, Step{0, State::current, 10},
                        Step{1, State::current, 15}, Step{2, State::end, 0}}) {
    f.SetCurrent(s.now);
    EXPECT_EQ(f.state, s.state) << "at " << s.now;
    EXPECT_FLOAT_EQ(f.GetValue(), s.value) << "at " << s.now;
    EXPECT_EQ(f.current(), s.now);
  }
  auto eased = Linear<AnimationFloat>(0, 1, 0.0f, 1.0f);
  eased.curve = Base::EasingType::InQuad;
  eased.SetCurrent(0.5f);
  EXPECT_FLOAT_EQ(eased.GetValue(), 0.25f) << "the curve shapes the progress";
}

TEST(Animations, WholeNumbersTruncateAndFlagsTurnAtHalfWay) {
  auto i = Linear<AnimationInt>(0, 1, 0, 10);
  i.SetCurrent(0.95f);
  // Progress 0.95 gives 9.5, and the fraction is dropped rather than rounded up to 10.
  EXPECT_EQ(i.GetValue(), 9);
  auto down = Linear<AnimationInt>(0, 1, 0, -10);
  down.SetCurrent(0.95f);
  EXPECT_EQ(down.GetValue(), -9) << "toward zero, not down";
  auto b = Linear<AnimationBool>(0, 1, false, true);
  b.SetCurrent(0.4f);
  EXPECT_FALSE(b.GetValue());
  // Exactly half way already counts as turned, so the comparison with 0.5 must include equality.
  b.SetCurrent(0.5f);
  EXPECT_TRUE(b.GetValue());
  auto v = Linear<AnimationVec3>(0, 4, qv::Vector3(0, 0, 0), qv::Vector3(4, -8, 2));
  // One second of four is a quarter of the way, applied to each axis separately: 4, -8 and 2
  // become 1, -2 and 0.5.
  v.SetCurrent(1);
  EXPECT_EQ(v.GetValue(), qv::Vector3(1, -2, 0.5f));
}

TEST(Collections, TheEarliestRunningAnimationSpeaksWhateverTheListOrder) {
  // At time 5 this one is running as well and would give about 144.4, so the 5 expected below can
  // come only from the animation that started earlier.
  auto late = Linear<AnimationFloat>(1, 10, 100.0f, 200.0f);
  auto early = Linear<AnimationFloat>(0, 10, 0.0f, 10.0f);
  auto over = Linear<AnimationFloat>(-5, -1, 7.0f, 7.0f);
  FlexibleFloat set({late, over, early});
  // The loop needs a reference, because the clock has to move on the elements stored in the
  // collection and not on copies of them.
  for (auto& a : set.animationforms) a.SetCurrent(5);
  EXPECT_FLOAT_EQ(set.GetValue(), 5.0f) << "the one that started at 0";
  EXPECT_FLOAT_EQ(set.animationforms.front().time.start, -5) << "sorted by start";
  for (auto& a : set.animationforms) a.SetCurrent(20);
  EXPECT_FLOAT_EQ(set.GetValue(), 0.0f) << "none running";

  FlexibleVec3 none;
  EXPECT_EQ(none.GetValue(), qv::Vector3(0, 0, 0));
}

TEST(Collections, AddAndRemoveSingleItemsAndLists) {
  auto a = Linear<AnimationFloat>(0, 1, 0.0f, 1.0f);
  auto b = Linear<AnimationFloat>(1, 2, 0.0f, 1.0f);
  FlexibleFloat set;
  set.Add(a);
  // The stored order is now a, b, a. Equal items are kept, so adding a twice counts twice.
  set.Add(std::vector<AnimationFloat>{b, a});
  ASSERT_EQ(set.animationforms.size(), 3u);
  set.Remove(a);
  ASSERT_EQ(set.animationforms.size(), 2u);
  // Removing the first a leaves b, a, so b is in front although it starts later.
  EXPECT_EQ(set.animationforms[0].time, b.time) << "only the first of two equal ones goes";
  set.Remove(std::vector<AnimationFloat>{a, b});
  EXPECT_TRUE(set.animationforms.empty());
}

TEST(TimeForms, EqualWhenTheirBoundsAgree) {
  AnimationTimeForm<float> x{1, 3}, y{1, 3}, z{1, 4};
  EXPECT_TRUE(x == y);
  EXPECT_TRUE(x != z);
  // Equal forms must hash alike, or a hashed container would fail to find a key equal to one it
  // holds.
  EXPECT_EQ(std::hash<AnimationTimeForm<float>>()(x), std::hash<AnimationTimeForm<float>>()(y));
  EXPECT_FLOAT_EQ(z.interval(), 3);
}

// Gives each test two one-pixel white pictures in its own temporary folder. They are loaded by
// their path under the root, without the extension.
class KitSpriteTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"Kit/Old", "Kit/New"}) {
      const std::string path = dir / (std::string(name) + ".png");
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_TRUE(qv::Screenshot::WritePng(path, 1, 1, {255, 255, 255, 255}));
    }
    qv::Resources::SetRoot(dir.path());
    // Clearing the cache keeps pictures loaded by an earlier test from being served for the same
    // names.
    qv::Resources::ClearCache();
  }
  void TearDown() override { qv::Engine::Reset(); }
  // The tests compare these pointers with the controller's, so loading a name again has to give
  // the same sprite object.
  static std::shared_ptr<qv::Sprite> Picture(const char* name) {
    return qv::Resources::Load<qv::Sprite>(name);
  }
  qv::testing::TempDir dir;
};

TEST_F(KitSpriteTest, FadeOfTenStepsDarkensForSixSwapsOnTheSeventhAndEndsAfterTheTenth) {
  qv::GameObject* o = qv::GameObject::Create("picture");
  o->AddComponent<qv::SpriteRenderer>()->SetSprite(Picture("Kit/Old"));
  auto* s = o->AddComponent<Base::SpriteController>();
  s->UpdateSprite2(Picture("Kit/New"), 10);
  // Each step changes the grey by 2 / 10 = 0.2. Steps one to six give 1 - 0.2 * step, which runs
  // below zero to -0.2 without clamping; from step seven it is 0.2 * (step - 5), so the swap jumps
  // to 0.4 and step ten ends at 1.
  const std::vector<float> grey = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, -0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (int step = 1; step <= 10; ++step) {
    // The fade stays as one entry in the executor until its last step, which removes it; the check
    // after the loop relies on that.
    ASSERT_EQ(s->FixedExecutor.size(), 1u) << "still fading before step " << step;
    s->FixedUpdate();
    EXPECT_NEAR(s->GetColor().r, grey[step - 1], 1e-6f) << "step " << step;
    EXPECT_EQ(s->GetNow(), Picture(step < 7 ? "Kit/Old" : "Kit/New")) << "step " << step;
  }
  EXPECT_TRUE(s->FixedExecutor.empty());
  EXPECT_EQ(s->LastSprite_, Picture("Kit/Old"));
}

TEST_F(KitSpriteTest, PicturesByNameComeFromExactlyThatPathAndDebugColourHidesOnStart) {
  qv::GameObject* o = qv::GameObject::Create("picture");
  o->AddComponent<qv::SpriteRenderer>()->SetSprite(Picture("Kit/Old"));
  auto* s = o->AddComponent<Base::SpriteController>();
  s->LoadFromResources("Kit/New");
  // Loading by name swaps the picture at once, with no fixed steps in between, and still remembers
  // the one it replaced.
  EXPECT_EQ(s->GetNow(), Picture("Kit/New"));
  EXPECT_EQ(s->LastSprite_, Picture("Kit/Old"));
  o->AddComponent<ObjectController::DebugColor>();
  // One engine step gives the newly added component the chance to start, which is when the alpha
  // drops to 0.
  qv::Engine::Step(0.02);
  EXPECT_FLOAT_EQ(s->GetColor().a, 0.0f);
}

}  // namespace
