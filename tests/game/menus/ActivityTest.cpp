/*
 * Checks how the banner controller builds banners from data objects and sets their opacity for a
 * given time. The helpers supply a template with an image on the root and a text child, data
 * objects with a rising curve, and a controller already set up from them. The tests then pass
 * times straight to UpdateAt, so no frame has to run, and read the results back through
 * ActivityObjects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/ActivityCanvaController.h"
#include "game/menus/ActivityDataObject.h"

using QV::Gameplay::Activity::ActivityCanvaController;
using QV::Gameplay::Activity::ActivityDataObject;

namespace {

qv::Template BannerTemplate() {
  // ImageAlpha and Caption depend on this shape: the image must sit on the root and the text on
  // its first child.
  return {"Test/Banner", [](qv::Transform* parent) {
            qv::GameObject* root = qv::GameObject::Create<qv::RectTransform>("Banner", parent);
            root->AddComponent<qv::Image>();
            qv::GameObject::Create<qv::RectTransform>("Caption", &root->transform())
                ->AddComponent<qv::Text>();
            return root;
          }};
}

// A banner over [start, end] whose opacity rises from 0.2 to 1 across its window.
std::shared_ptr<ActivityDataObject> Banner(float start, float end, std::string caption,
                                           bool picture = true) {
  auto b = std::make_shared<ActivityDataObject>();
  b->StartTime = start;
  b->EndTime = end;
  b->text = std::move(caption);
  b->Size = qv::Vector3(1, 1, 1);
  // The curve's time axis is the share of the window gone by, not seconds: at 3.5 in the window 2
  // to 4 the share is 0.75, giving 0.2 + 0.8 * 0.75 = 0.8.
  b->curve = qv::AnimationCurve::Linear(0, 0.2f, 1, 1);
  if (picture) b->sprite = qv::Sprite::Create(qv::Texture::White());
  return b;
}

ActivityCanvaController* Controller(std::vector<std::shared_ptr<ActivityDataObject>> banners) {
  auto* c = qv::GameObject::Create<qv::RectTransform>("Activity")
                ->AddComponent<ActivityCanvaController>();
  // The template must be in place before Init, because the tests expect the banners to exist as
  // soon as Init returns.
  c->Prefab = BannerTemplate();
  c->Init(std::move(banners));
  return c;
}

float ImageAlpha(const ActivityCanvaController* c, size_t i) {
  return c->ActivityObjects[i]->GetComponent<qv::Image>()->color().a;
}
qv::Text* Caption(const ActivityCanvaController* c, size_t i) {
  return c->ActivityObjects[i]->transform().GetChild(0)->gameObject().GetComponent<qv::Text>();
}

}  // namespace

TEST(Activity, BannersAreMadeInStartOrderAndStartHidden) {
  // Handed over latest first, so list order and start order differ and the sorting shows.
  ActivityCanvaController* c = Controller({Banner(5, 6, "five"), Banner(2, 3, "two")});
  ASSERT_EQ(c->ActivityObjects.size(), 2u);
  EXPECT_EQ(Caption(c, 0)->text(), "two");
  EXPECT_EQ(Caption(c, 1)->text(), "five");
  EXPECT_EQ(c->ActivityObjects[0]->transform().GetSiblingIndex(), 0);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ImageAlpha(c, i), 0.0f);
    EXPECT_EQ(Caption(c, i)->color().a, 0.0f);
  }
}

TEST(Activity, TheActiveRunAndTheBannerAfterItTakeTheirCurve) {
  struct Step {
    float t;
    float first, second;  // expected alphas after this frame
  };
  struct Case {
    float s0, e0, s1, e1;
    std::vector<Step> steps;
  } cases[] = {
      // Overlapping windows: both at 3.5, only the second at 5, neither at 7 (both keep theirs).
      {2,
       4,
       3,
       6,
       {{3.5f, 0.2f + 0.8f * 0.75f, 0.2f + 0.8f / 6},
        {5, 0.6f + 0.2f, 0.2f + 0.8f * 2 / 3},
        {7, 0.8f, 0.2f + 0.8f * 2 / 3}}},
      // A later banner right after the active one is updated too, at its curve's start value.
      {2, 4, 10, 12, {{3, 0.6f, 0.2f}}},
      // The window's ends count as inside.
      {2, 4, 10, 12, {{2, 0.2f, 0.2f}, {12, 0.2f, 1.0f}}},
  };
  for (const Case& k : cases) {
    ActivityCanvaController* c = Controller({Banner(k.s0, k.e0, "a"), Banner(k.s1, k.e1, "b")});
    // The steps of a case share one controller, so kept values can be seen: in the first case
    // banner a gets 0.8 at 3.5 and must still have it at 5 and 7.
    for (const Step& s : k.steps) {
      c->UpdateAt(s.t);
      EXPECT_NEAR(ImageAlpha(c, 0), s.first, 1e-4) << "t=" << s.t;
      EXPECT_NEAR(ImageAlpha(c, 1), s.second, 1e-4) << "t=" << s.t;
      EXPECT_NEAR(Caption(c, 1)->color().a, s.second, 1e-4) << "t=" << s.t;
    }
    qv::Destroy(&c->gameObject());
  }
}

TEST(Activity, ABannerWithoutAPictureShowsOnlyItsCaption) {
  ActivityCanvaController* c = Controller({Banner(0, 2, "caption only", false)});
  c->UpdateAt(1);
  auto* image = c->ActivityObjects[0]->GetComponent<qv::Image>();
  EXPECT_FALSE(image->enabled());
  // Time 1 is halfway through the window 0 to 2, so the curve gives 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(Caption(c, 0)->color().a, 0.6f, 1e-4);
  EXPECT_EQ(Caption(c, 0)->color().r, 1.0f);
}
