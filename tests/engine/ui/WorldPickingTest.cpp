/*
 * Checks how a screen point finds objects in the world, from the camera ray through sprite picking
 * to pointer and mouse callbacks. The fixture sets up a canvas, a camera with a raycaster and an
 * event system, and each test places sprites where the hit can be worked out by hand. Some tests
 * ask the camera, SpritePicker or RectTransformUtility directly. The others drive a Mouse, which
 * processes one input frame per call, and read what a Recorder on the sprite has logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/render/SpritePicker.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/WorldRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace qv {
namespace {

using test::MakeCanvas;
using test::MakeEventSystem;
using test::MakeRect;
using test::Mouse;

// A square one world unit across (100 pixels at 100 pixels per unit).
std::shared_ptr<Sprite> Square() {
  // Four bytes per pixel, all opaque white. The buffer is static, so it is filled once and
  // outlives every texture made from it during a test.
  static const std::vector<std::uint8_t> white(100 * 100 * 4, 255);
  return Sprite::Create(Texture::FromPixels(100, 100, white.data()), 100.0f);
}

// Notes what reaches its object. Pointer events go into the log in order of arrival, while the
// per-frame mouse callbacks are only counted, so a test can compare exact frame numbers.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerClickHandler,
                 public IDragHandler,
                 public IMouseOverHandler,
                 public IMouseDragHandler {
public:
  std::vector<std::string> log;
  Camera* pressCamera = nullptr;
  int overFrames = 0, dragFrames = 0;
  void OnPointerDown(PointerEventData& d) override {
    log.push_back("down");
    pressCamera = d.pressEventCamera.get();
  }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnDrag(PointerEventData&) override {
    // A run of drag events is logged as one entry, so the log does not depend on how many steps a
    // drag took.
    if (log.empty() || log.back() != "drag") log.push_back("drag");
  }
  void OnMouseOver() override { ++overFrames; }
  void OnMouseDrag() override { ++dragFrames; }
};

// An 800x600 screen, an orthographic camera at z = -10 showing 10 units top
// to bottom (60 pixels per unit), the world origin at the screen's centre.
class WorldPickingTest : public ::testing::Test {
protected:
  // MakeCanvas comes first because it sets the screen resolution that the pixel arithmetic rests
  // on. The orthographic size is half the visible height, so 5 shows 10 units over 600 pixels.
  void SetUp() override {
    canvas = MakeCanvas(800, 600);
    GameObject* eye = GameObject::Create("MainCamera");
    eye->transform().SetPosition(Vector3(0, 0, -10));
    camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    raycaster = eye->AddComponent<WorldRaycaster>();
    events = MakeEventSystem();
  }
  // GoogleTest calls this even when an ASSERT has ended the test early, so the engine is reset
  // between tests either way. The fixture's pointers are assigned afresh by the next SetUp.
  void TearDown() override { Engine::Reset(); }

  // The square is centred on the given point and reaches half a unit, or 30 pixels, to each side.
  SpriteRenderer* Place(const char* name, Vector3 at, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Square());
    sr->SetSortingOrder(order);
    return sr;
  }

  GameObject* canvas = nullptr;
  Camera* camera = nullptr;
  WorldRaycaster* raycaster = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(WorldPickingTest, RaysLeaveTheCameraThroughTheScreenPoint) {
  struct Case {
    bool orthographic;
    Vector2 screen;
    Vector3 onPlaneZ0;
  };
  // Perspective: 60 degrees of view, so at 10 units the half height is 10 tan 30.
  const float half = 10 * std::tan(3.14159265f / 6);
  // In the second case (460, 180) is 60 pixels right of and 120 below the centre, which at 60
  // pixels per unit is (1, -2). The last perspective case goes through the middle of the top edge,
  // so it meets the plane at the half height, about 5.77.
  const Case cases[] = {
      {true, Vector2(400, 300), Vector3(0, 0, 0)},
      {true, Vector2(460, 180), Vector3(1, -2, 0)},
      {false, Vector2(400, 300), Vector3(0, 0, 0)},
      {false, Vector2(400, 600), Vector3(0, half, 0)},
  };
  for (const Case& c : cases) {
    // The cases share one camera, so each sets its projection before asking for a ray.
    camera->SetOrthographic(c.orthographic);
    const Ray ray = camera->ScreenPointToRay(Vector3(c.screen.x, c.screen.y, 0));
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3(0, 0, -1), Vector3(0, 0, 0)).Raycast(ray, &enter));
    const Vector3 p = ray.GetPoint(enter);
    EXPECT_NEAR(p.x, c.onPlaneZ0.x, 1e-4f) << c.orthographic << " " << c.screen.x;
    EXPECT_NEAR(p.y, c.onPlaneZ0.y, 1e-4f) << c.orthographic << " " << c.screen.y;
  }
}

TEST_F(WorldPickingTest, TheSpriteDrawnOnTopIsPicked) {
  // The back square spans x from -0.5 to 0.5 and the front one from -0.1 to 0.9, so the screen's
  // centre, x = 0, lies on both and only the drawing order decides.
  SpriteRenderer* back = Place("back", Vector3(0, 0, 1));
  SpriteRenderer* front = Place("front", Vector3(0.4f, 0, 0));
  SpritePick pick;
  ASSERT_TRUE(SpritePicker::Pick(*camera, Vector2(400, 300), &pick));
  EXPECT_EQ(pick.renderer, front) << "nearer, same order";
  EXPECT_NEAR(pick.point.x, 0, 1e-4f);
  back->SetSortingOrder(1);
  ASSERT_TRUE(SpritePicker::Pick(*camera, Vector2(400, 300), &pick));
  EXPECT_EQ(pick.renderer, back) << "a higher order draws over a nearer sprite";
  // The point is reported on the picked sprite's own plane, so z = 1 confirms that the back square
  // was hit.
  EXPECT_NEAR(pick.point.z, 1, 1e-4f);
  back->SetRaycastTarget(false);
  ASSERT_TRUE(SpritePicker::Pick(*camera, Vector2(400, 300), &pick));
  EXPECT_EQ(pick.renderer, front) << "decorations can be left out";
  // Just right of the front square's edge (x = 0.9) and off both squares.
  ASSERT_FALSE(SpritePicker::Pick(*camera, Vector2(400 + 0.95f * 60, 300), &pick));
  // A square turned 60 degrees about y is half as wide seen from the front.
  front->transform().SetEulerAngles(Vector3(0, 60, 0));
  // Turned by 60 degrees, the half width is 0.5 * cos 60 = 0.25, which puts the right edge at 0.4
  // + 0.25 = 0.65. The two probes at 0.6 and 0.7 lie on either side of it.
  EXPECT_TRUE(SpritePicker::Pick(*camera, Vector2(400 + 0.6f * 60, 300), &pick));
  EXPECT_FALSE(SpritePicker::Pick(*camera, Vector2(400 + 0.7f * 60, 300), &pick));
}

TEST_F(WorldPickingTest, PressesThatMissTheInterfaceReachWorldObjectsWithTheirCamera) {
  SpriteRenderer* board = Place("board", Vector3(0, 0, 0));
  auto* rec = board->gameObject().AddComponent<Recorder>();
  Mouse mouse(events);
  mouse.Click(400, 300);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "click"}));
  EXPECT_EQ(rec->pressCamera, camera);
  EXPECT_FALSE(EventSystem::PointerOverInterface()) << "a world object is not interface";

  // An interface element over the board takes the press instead.
  GameObject* panel = MakeRect("panel", canvas, Vector2(0, 0), Vector2(380, 280), Vector2(40, 40));
  panel->AddComponent<Image>();
  rec->log.clear();
  mouse.Click(400, 300);
  EXPECT_TRUE(rec->log.empty());

  // Without a raycasting camera the world takes no pointer events at all.
  panel->SetActive(false);
  // The panel has to be hidden first: otherwise it would still take the press, and the empty log
  // would say nothing about the raycaster.
  raycaster->SetEnabled(false);
  mouse.Click(400, 300);
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(WorldPickingTest, MouseOverEveryFrameOnTopAndMouseDragFollowsThePressAnywhere) {
  // The note covers 370..430 by 270..330 on screen, so (100, 100) misses it while (400, 300) and
  // (401, 300) hit.
  auto* rec = Place("note", Vector3(0, 0, 0))->gameObject().AddComponent<Recorder>();
  Mouse mouse(events);
  mouse.MoveTo(100, 100);
  EXPECT_EQ(rec->overFrames, 0);
  mouse.MoveTo(400, 300);
  mouse.MoveTo(401, 300);
  EXPECT_EQ(rec->overFrames, 2);
  EXPECT_EQ(rec->dragFrames, 0) << "no button held";
  mouse.Press(400, 300);
  mouse.MoveTo(600, 500);  // off the note: the drag stays with it
  mouse.MoveTo(650, 500);
  mouse.Release(650, 500);
  EXPECT_EQ(rec->dragFrames, 4) << "press, two moves and the release frame";
  // The press frame was the third spent over the note; the later frames were all off it and added
  // nothing.
  EXPECT_EQ(rec->overFrames, 3);
  mouse.MoveTo(650, 500);
  EXPECT_EQ(rec->dragFrames, 4);
}

TEST_F(WorldPickingTest, ScreenPointsMeetAnItemsPlaneFromTheCameraOrStayOnScreenWithout) {
  GameObject* item = GameObject::Create("item");
  item->transform().SetPosition(Vector3(0, 0, 3));
  Vector3 world;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(
      item->transform(), Vector2(520, 330), camera, &world));
  // (520, 330) is 120 pixels right of and 30 above the centre, hence (2, 0.5). Orthographic rays
  // run parallel, so the item's depth of 3 changes only z.
  EXPECT_EQ(world, Vector3(2, 0.5f, 3));
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(
      item->transform(), Vector2(520, 330), nullptr, &world));
  // With no camera the screen point passes through as x and y, and only z comes from the item.
  EXPECT_EQ(world, Vector3(520, 330, 3));
  item->transform().SetEulerAngles(Vector3(0, 90, 0));  // edge-on to the camera
  // The item's plane now runs along the viewing direction, so the ray is parallel to it and never
  // meets it; the call reports that by returning false.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(
      item->transform(), Vector2(520, 330), camera, &world));
}

}  // namespace
}  // namespace qv
