/*
 * Checks components that fit a menu to the screen's shape, and one that turns an object over time.
 * The layout tests set a resolution, build an inactive object, fill in its fields and activate it,
 * then read the resulting scale or match value. The rotation test instead steps the engine and
 * compares angles against the component's own clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "game/menus/AutoBackGround.h"
#include "game/menus/AutoChangeScale.h"
#include "game/menus/AutoMatchSize.h"
#include "game/menus/AutoRotate.h"

using namespace QV::GameUI::Global;

namespace {
constexpr double kDt = 1.0 / 60.0;

struct Shape {
  int w, h;
};
// The pad's 4:3 is the reference shape. The wide screen's 16:9 divided by 4:3 gives the factor
// 1.3333 in the tables below.
constexpr Shape kWide{1920, 1080}, kPad{1024, 768};
}  // namespace

// The base factor is the screen's ratio over 4:3, so a 1000x1000 screen gives 1 / 1.3333 = 0.75.
TEST(AutoChangeScale, FactorFollowsTheFlagsOnWideAndPadScreens) {
  struct Case {
    Shape screen;
    bool wide, pad, inverse, inverse2;
    float factor;
  } cases[] = {
      {kWide, false, true, false, false, 1.0f},          // wide growth clamped away
      {kPad, false, true, false, false, 1.0f},           // a pad keeps its size
      {kWide, true, true, false, false, 1.3333333f},     // grows with the width
      {kWide, true, true, true, true, 1.3333333f},       // v = 0.75 < 1, inverted back
      {kWide, true, true, true, false, 0.75f},           // shrinks instead
      {{1000, 1000}, false, true, false, false, 0.75f},  // narrower than a pad
      {{1000, 1000}, false, false, false, false, 1.0f},  // ... unless pads are left alone
  };
  for (const Case& c : cases) {
    qv::Screen::SetResolution(c.screen.w, c.screen.h);
    qv::GameObject* target = qv::GameObject::Create("target");
    qv::GameObject* go = qv::GameObject::Create("scaler");
    go->SetActive(false);
    auto* s = go->AddComponent<AutoChangeScale>();
    s->target = qv::Ref<qv::Transform>(&target->transform());
    // Differs from the target's untouched scale, so the result shows that the factor is applied to
    // this field. With 1.3333 the x scale becomes 2.6667, and z is scaled along.
    s->originalScale = qv::Vector3(2, 2, 1);
    s->withWideScreen = c.wide;
    s->withPadScreen = c.pad;
    s->inverse = c.inverse;
    s->inverse2 = c.inverse2;
    go->SetActive(true);  // created now, with its fields set
    EXPECT_NEAR(target->transform().localScale().x, 2 * c.factor, 1e-5)
        << c.screen.w << "x" << c.screen.h << " wide=" << c.wide << " pad=" << c.pad
        << " inverse=" << c.inverse << "/" << c.inverse2;
    EXPECT_NEAR(target->transform().localScale().z, c.factor, 1e-5);
  }
}

// A screen of exactly 4:3 counts as not wider: it takes min, and the background keeps its factor
// of 2. A narrower one does not shrink the background either.
TEST(AutoMatchSizeAndBackGround, ChooseByWhetherTheScreenIsWiderThanAPad) {
  struct Case {
    Shape screen;
    float match, background;
  } cases[] = {{kWide, 1.0f, 2 * 1.3333334f}, {kPad, 0.0f, 2.0f}, {{800, 800}, 0.0f, 2.0f}};
  for (const Case& c : cases) {
    qv::Screen::SetResolution(c.screen.w, c.screen.h);
    qv::GameObject* go = qv::GameObject::Create("canvas");
    go->SetActive(false);
    auto* scaler = go->AddComponent<qv::CanvasScaler>();
    auto* match = go->AddComponent<AutoMatchSize>();
    match->max = 1.0f;
    match->min = 0.0f;
    auto* background = go->AddComponent<AutoBackGround>();
    background->factor = 2.0f;
    go->SetActive(true);
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.screen.w << "x" << c.screen.h;
    EXPECT_NEAR(go->transform().localScale().x, c.background, 1e-5);
    // Unlike AutoChangeScale, the background leaves z alone.
    EXPECT_EQ(go->transform().localScale().z, 1.0f);
  }
}

TEST(AutoRotate, TurnsAfterItsTriggerAndStopsAtTheEndUnlessLooping) {
  for (bool loop : {false, true}) {
    qv::GameObject* go = qv::GameObject::Create("spinner");
    go->SetActive(false);
    auto* r = go->AddComponent<AutoRotate>();
    r->trigger = 0.5f;
    r->duration = 1.0f;
    r->to = qv::Vector3(0, 0, 90);
    r->isLoop = loop;
    go->SetActive(true);
    auto z = [&] { return go->transform().localEulerAngles().z; };
    // Waits on the component's own time. The small margin keeps rounding from adding one frame too
    // many.
    auto stepTo = [&](float seconds) {
      while (r->time < seconds - 1e-4f) qv::Engine::Step(kDt);
    };
    stepTo(0.4f);
    EXPECT_NEAR(z(), 0.0f, 1e-3) << "before the trigger";
    stepTo(0.75f);
    // The phase comes from the total time: 0.75 of the turn, not 0.25.
    EXPECT_NEAR(z(), 67.5f, 1.6f);
    stepTo(1.6f);
    const float late = z();
    stepTo(1.9f);
    if (loop) {
      // The loop's phase at 1.9 seconds is 0.9, and 0.9 of 90 degrees is 81.
      EXPECT_NEAR(z(), 81.0f, 1.6f);
    } else {
      EXPECT_NEAR(late, 45.0f, 1.6f);  // its last turn was at the end, time 1.5
      EXPECT_EQ(z(), late) << "a one-shot turn leaves its last angles";
    }
    qv::Destroy(go);
    qv::Engine::Step(kDt);
  }
}
