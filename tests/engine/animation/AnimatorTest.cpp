/*
 * Steps Animator and Animation by hand with fixed time deltas and checks the values that
 * AnimationClip curves write into CanvasGroup, Image and transforms. A clip binds an object path
 * and a property name to a curve, and a controller joins clips into states through conditional
 * transitions. The tests set parameters, call Step, and then read the pose back from the target
 * components. No frame loop runs here, so a pose follows from the sum of the deltas passed in,
 * counted from the moment its clip started.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qv {
namespace {

// What a menu template defines: a bool "Show" that fades a group in and
// scales it up, and back out when cleared.
std::shared_ptr<AnimatorController> ShowHideController() {
  auto show = std::make_shared<AnimationClip>("Show");
  show->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
  show->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 0.8f, 0.5f, 1));
  show->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 0.8f, 0.5f, 1));
  auto hide = std::make_shared<AnimationClip>("Hide");
  hide->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Linear(0, 1, 0.25f, 0));
  hide->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 0.25f, 0.8f));
  hide->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 1, 0.25f, 0.8f));
  // The animator applies this clip as soon as the controller is set, which is why the test can
  // expect alpha 0 before any Step.
  auto idle = std::make_shared<AnimationClip>("Hidden");
  idle->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Constant(0, 0, 0));

  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Show", AnimatorControllerParameterType::Bool);
  c->AddState("Hidden", idle).AddState("Show", show).AddState("Hide", hide);
  // Hidden is entered only as the start state, being the first one added. No transition leads back
  // to it, so after hiding the animator rests in Hide at that clip's last pose.
  c->AddTransition({"Hidden", "Show", {{AnimatorConditionMode::If, "Show", 0}}});
  c->AddTransition({"Hide", "Show", {{AnimatorConditionMode::If, "Show", 0}}});
  c->AddTransition({"Show", "Hide", {{AnimatorConditionMode::IfNot, "Show", 0}}});
  return c;
}

// Members initialise in declaration order, so go must stay first: the other two are components
// added to the object it creates.
struct Panel {
  GameObject* go = GameObject::Create<RectTransform>("Panel");
  CanvasGroup* group = go->AddComponent<CanvasGroup>();
  Animator* animator = go->AddComponent<Animator>();
};

TEST(Animator, BoolParameterPlaysShowAndHideOfAlphaAndScale) {
  Panel p;
  p.animator->SetRuntimeAnimatorController(ShowHideController());
  EXPECT_EQ(p.animator->currentStateName(), "Hidden");
  EXPECT_FLOAT_EQ(p.group->alpha(), 0);

  p.animator->SetBool("Show", true);
  p.animator->Step(0.1f);  // the transition fires and the clip starts at 0
  EXPECT_EQ(p.animator->currentStateName(), "Show");
  // Clip time runs through 0.25, 0.5 and 1.5 s. At 0.25 the half-second curves give alpha 0.5 and
  // scale 0.8 + 0.2 * 0.5 = 0.9. At 0.5 the end is reached and isPlaying turns false, and the last
  // row shows that the end pose is held.
  struct Sample {
    float dt, alpha, scale;
    bool playing;
  } showing[] = {{0.25f, 0.5f, 0.9f, true}, {0.25f, 1, 1, false}, {1.0f, 1, 1, false}};
  for (const auto& s : showing) {
    p.animator->Step(s.dt);
    EXPECT_NEAR(p.group->alpha(), s.alpha, 1e-5f);
    EXPECT_NEAR(p.go->transform().localScale().x, s.scale, 1e-5f);
    EXPECT_NEAR(p.go->transform().localScale().y, s.scale, 1e-5f);
    EXPECT_EQ(p.animator->isPlaying(), s.playing);
  }

  p.animator->SetBool("Show", false);
  // A zero step is enough to take the transition, and it leaves Hide at time 0 so that the next
  // samples come out exact.
  p.animator->Step(0.0f);
  EXPECT_EQ(p.animator->currentStateName(), "Hide");
  // Half of the 0.25 s clip: alpha is 0.5 and scale is 1 - 0.2 * 0.5 = 0.9.
  p.animator->Step(0.125f);
  EXPECT_NEAR(p.group->alpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(p.go->transform().localScale().x, 0.9f, 1e-5f);
  // Clip time becomes 0.325, past the end at 0.25, so the value must clamp to the last key instead
  // of going below 0.
  p.animator->Step(0.2f);
  EXPECT_NEAR(p.group->alpha(), 0.0f, 1e-5f);
  EXPECT_FALSE(p.animator->isPlaying());
}

TEST(Animator, TriggerFiresOnceAndIntAndFloatConditionsCompare) {
  auto flash = std::make_shared<AnimationClip>("Flash");
  // The path names a child of the object that holds the Animator; an empty path, as in the other
  // clips, means that object itself.
  flash->SetCurve("Icon", "Graphic.color.a", AnimationCurve::Linear(0, 1, 1, 0));
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
  c->AddParameter("Combo", AnimatorControllerParameterType::Int);
  c->AddParameter("Speed", AnimatorControllerParameterType::Float);
  c->AddState("Idle", nullptr).AddState("Flash", flash).AddState("Fever", nullptr);
  // With an empty source name the transition is not tied to one state; the test takes it from
  // Fever.
  c->AddTransition({"", "Flash", {{AnimatorConditionMode::If, "Hit", 0}}});
  // Combo 50 passes Greater 49, but Speed 3 fails Less 2, so the animator stays in Idle until
  // Speed drops to 1.5.
  c->AddTransition(
      {"Idle",
       "Fever",
       {{AnimatorConditionMode::Greater, "Combo", 49}, {AnimatorConditionMode::Less, "Speed", 2}}});

  GameObject* go = GameObject::Create<RectTransform>("Judge");
  GameObject* icon = GameObject::Create<RectTransform>("Icon", &go->transform());
  auto* image = icon->AddComponent<Image>();
  auto* animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(c);

  animator->SetInteger("Combo", 50);
  animator->SetFloat("Speed", 3);
  animator->Step(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Idle") << "both conditions must hold";
  animator->SetFloat("Speed", 1.5f);
  animator->Step(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Fever");

  animator->SetTrigger("Hit");
  animator->Step(0.0f);
  EXPECT_EQ(animator->currentStateName(), "Flash");
  // Alpha falls from 1 to 0 over one second, so 0.25 s gives 0.75 and the next step gives 0.5. A
  // trigger still set would match the sourceless transition again and spoil the second reading.
  animator->Step(0.25f);
  EXPECT_NEAR(image->color().a, 0.75f, 1e-5f);
  EXPECT_TRUE(animator->isPlaying());
  animator->Step(0.25f);
  EXPECT_EQ(animator->currentStateName(), "Flash")
      << "the trigger was used up, it does not restart the clip";
  EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
  EXPECT_FALSE(animator->GetBool("Combo")) << "wrong type reads as the default";
}

TEST(AnimationClip, OnceClampsLoopWrapsAndUnknownPropertiesAreRefused) {
  GameObject* go = GameObject::Create("Spinner");
  AnimationClip clip("Spin");
  EXPECT_FALSE(clip.SetCurve("", "localScale.w", AnimationCurve::Linear(0, 0, 1, 1)));
  ASSERT_TRUE(clip.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 4)));
  EXPECT_FLOAT_EQ(clip.length(), 2);
  // The curve climbs 2 units a second until time 2. Once at 3 clamps to the end value 4, and at -1
  // to the start value 0. Loop at 3 wraps to 1 and gives 2, and at 4.5 it wraps to 0.5 and gives
  // 1.
  struct Case {
    WrapMode mode;
    float time, y;
  } cases[] = {{WrapMode::Once, 1, 2},
               {WrapMode::Once, 3, 4},
               {WrapMode::Loop, 3, 2},
               {WrapMode::Loop, 4.5f, 1},
               {WrapMode::Once, -1, 0}};
  for (const auto& c : cases) {
    clip.SetWrapMode(c.mode);
    clip.SampleAnimation(*go, c.time);
    EXPECT_NEAR(go->transform().localPosition().y, c.y, 1e-5f) << int(c.mode) << " at " << c.time;
  }
}

TEST(Animator, LoopingStateKeepsPlaying) {
  auto pulse = std::make_shared<AnimationClip>("Pulse");
  pulse->SetWrapMode(WrapMode::Loop);
  pulse->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 2));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Pulse", pulse);
  GameObject* go = GameObject::Create("Dot");
  auto* animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(c);
  // One long step covers two whole laps and half of a third, so the scale is 1 + 0.5 = 1.5.
  animator->Step(2.5f);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(Animation, PlaysOnceReportsPlayingUntilTheEndAndKeepsTheLastPose) {
  auto intro = std::make_shared<AnimationClip>("Intro");
  intro->SetWrapMode(WrapMode::Loop);  // the component's wrap mode overrides this
  intro->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
  GameObject* go = GameObject::Create<RectTransform>("Canvas");
  auto* group = go->AddComponent<CanvasGroup>();
  auto* animation = go->AddComponent<Animation>();
  // Turned off so that nothing but the explicit Play call starts the clip.
  animation->SetPlayAutomatically(false);
  animation->AddClip(intro);
  EXPECT_FALSE(animation->isPlaying());
  animation->SetWrapMode(WrapMode::Once);
  ASSERT_TRUE(animation->Play());
  int frames = 0;
  // Five steps of 0.1 s cover the 0.5 s clip. If the clip's own Loop mode won, playback would not
  // end, and the cap of 100 keeps that from hanging the test.
  while (animation->isPlaying() && frames < 100) {
    animation->Step(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(animation->Play("Missing"));
  // Play applies the pose at time 0 at once, so alpha falls from 1 to 0 without a Step.
  EXPECT_TRUE(animation->Play("Intro"));
  EXPECT_TRUE(animation->IsPlaying("Intro"));
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST(AnimationClip, EventsFireOnceWhenPlaybackPassesThem) {
  GameObject* go = GameObject::Create("Board");
  auto clip = std::make_shared<AnimationClip>("Init");
  clip->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 0, 1, 1));
  std::vector<float> fired;
  clip->AddEvent(0.0f, [&](GameObject&) { fired.push_back(0); });
  clip->AddEvent(1.0f, [&](GameObject& g) {
    fired.push_back(1);
    // The callback deactivates the very object being animated, so Step has to cope with that
    // change in the middle of its own call.
    g.SetActive(false);  // what an end-of-clip event typically does
  });
  auto* animation = go->AddComponent<Animation>();
  animation->SetPlayAutomatically(false);
  animation->AddClip(clip);
  // Play itself fires the event at time 0. The two steps then move time to 0.6 and 1.2, which
  // passes the event at 1.0 once and does not repeat the first.
  animation->Play();
  EXPECT_EQ(fired, (std::vector<float>{0}));
  animation->Step(0.6f);
  animation->Step(0.6f);
  EXPECT_EQ(fired, (std::vector<float>{0, 1}));
  EXPECT_FALSE(go->activeSelf());

  // Looping: every lap passed fires, even within one long step.
  GameObject* spinner = GameObject::Create("Spinner");
  std::vector<float> laps;
  auto loop = std::make_shared<AnimationClip>("Lap");
  loop->SetWrapMode(WrapMode::Loop);
  loop->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 0, 1, 1));
  loop->AddEvent(0.5f, [&](GameObject&) { laps.push_back(0.5f); });
  // The interval from 0.2 to 2.7 passes the event at 0.5, 1.5 and 2.5, hence three calls.
  loop->FireEvents(*spinner, 0.2f, 2.7f, WrapMode::Loop);
  EXPECT_EQ(laps.size(), 3u);
}

}  // namespace
}  // namespace qv
