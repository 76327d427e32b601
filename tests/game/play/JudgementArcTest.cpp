#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/judgement/TouchController.h"
#include "game/play/PlayConstants.h"
#include "game/playback/NoteController.h"
#include "tests/game/play/PlayScreenFixture.h"

using play_test::PlayScreenFixture;
using Rules = QV::Gameplay::PlayConstants;

namespace {

struct Window {
  int width;
  int height;
  float mask;
};

class JudgementArcTest : public PlayScreenFixture, public ::testing::WithParamInterface<Window> {};

}  // namespace

// Where a note lands is what the player must see and touch: the landing point
// at its judge time lies on the drawn arc, on the screen, and a touch on that
// spot is measured at the note's own angle, whatever the window's shape and the
// player's mask setting (which scales the circle's centre object).
TEST_P(JudgementArcTest, EveryLandingPointIsOnTheDrawnArcOnScreenAndUnderTheFinger) {
  const Window w = GetParam();
  qv::Screen::SetResolution(w.width, w.height);
  Settings([&](auto& s) { s.SetMask(w.mask); });
  Start("three_taps.json", 20);
  Frames(2);

  const qv::Transform& centre = stage_.startVec->transform();
  ASSERT_NE(stage_.arc, nullptr);
  const qv::Transform& arc = stage_.arc->transform();
  const float radius = Note::NoteController::radius;
  ASSERT_FLOAT_EQ(radius, Rules::StageRadius);
  EXPECT_FLOAT_EQ(arc.lossyScale().x * Rules::ArcPictureRadius, radius);
  EXPECT_FLOAT_EQ(arc.lossyScale().y * Rules::ArcPictureRadius, radius);

  qv::Camera* camera = stage_.camera;
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(stage_.touch, nullptr);
  // The picture's arc runs from -50 to +50 degrees around straight down.
  for (float degrees : {-50.0f, -25.0f, 0.0f, 25.0f, 50.0f}) {
    SCOPED_TRACE(degrees);
    const float value = degrees / Rules::DegreesPerValue;
    const float a = Rules::NoteAngleRadians(value);
    const qv::Vector3 landing = Rules::PointOnCircle(centre.position(), radius, a);

    // On the picture's circle, in its plane.
    const qv::Vector3 fromArc = landing - arc.position();
    EXPECT_NEAR(std::hypot(fromArc.x, fromArc.y), radius, 1e-4f);
    EXPECT_NEAR(fromArc.z, 0.0f, 1e-5f);

    // On the screen, below the centre, clear of the edges.
    const qv::Vector3 p = camera->WorldToScreenPoint(landing);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_GT(p.x, 0.05f * w.width);
    EXPECT_LT(p.x, 0.95f * w.width);
    EXPECT_GT(p.y, 0.05f * w.height);
    EXPECT_LT(p.y, camera->WorldToScreenPoint(centre.position()).y);

    // A finger on that spot is read at the note's angle, well inside the window.
    const qv::Vector3 touched = stage_.touch->TouchWorldPoint(p.x, p.y);
    const float off =
        std::fabs(Rules::AngleAround(centre.position(), touched) - a) * Rules::RadiansToDegrees;
    EXPECT_LT(off, 2.0f);
    EXPECT_LT(touched.y - centre.position().y, Rules::MaxHeightAboveCentre);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, JudgementArcTest,
                         ::testing::Values(Window{1280, 720, 0.1f}, Window{1024, 768, 0.1f},
                                           Window{1280, 720, 0.25f}, Window{1024, 768, 0.0f}));
