/*
 * Checks the hub that saves and loads, and the view controller that pans and zooms the camera,
 * with a temporary data directory and hand-stepped frames. Running a frame starts the components,
 * which lets the hub's Init subscribe the view to its messenger's save and load events. Save then
 * writes the view to Movement.json, and another Init reads it back. The input tests feed keys,
 * wheel, touches or mouse into a frame and compare the camera before and after. Both components
 * keep their first instance in a static main and remove a later one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/io/Application.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/widgets/main/MainSystem.h"
#include "game/widgets/main/PMovement.h"
#include "tests/game/widgets/WidgetFixture.h"
#include "tests/support/TempDir.h"

using Main::MainSystem;
using Main::Control::Movement_Map;
using Main::Control::PMovement;

namespace {

class HubAndViewTest : public widgets_test::WidgetFixture {
protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // Comes after the base SetUp, which builds the camera and canvas. The temporary directory is
    // handed over as the data directory before a test asks for Folder().
    ASSERT_TRUE(qv::Application::Init({"--data-dir", data.path()}));
  }

  // The speed is set after the component is added but before a frame is run, so it is in place
  // when the first update comes.
  PMovement* View(float speed = 30) {
    auto* view = qv::GameObject::Create("View")->AddComponent<PMovement>();
    view->speed = speed;
    return view;
  }
  static MainSystem* Hub() { return qv::GameObject::Create("Hub")->AddComponent<MainSystem>(); }
  qv::Vector3 Eye() const { return camera->transform().position(); }
  std::string Folder() const {
    return qv::Path::Combine(qv::Application::streamingAssetsPath(), "Main");
  }

  // GoogleTest builds a new fixture object for each test, so no test finds a file saved by
  // another.
  qv::testing::TempDir data;
};

TEST_F(HubAndViewTest, TheSaveFolderIsMadeUnderThePlayersDataOnFirstRead) {
  MainSystem* hub = Hub();
  EXPECT_FALSE(qv::Directory::Exists(Folder()));
  // No frame has run yet, so the hub's own start has not prepared the path; setting and reading it
  // here is enough to make the folder.
  hub->messenger.SetPath(hub->TargetAD);
  EXPECT_EQ(hub->messenger.path(), Folder());
  EXPECT_TRUE(qv::Directory::Exists(Folder()));
}

TEST_F(HubAndViewTest, ASecondHubGoesAndTheFirstStays) {
  MainSystem* first = Hub();
  // Held through a Ref because the object is destroyed during the frame: the Ref then tests false,
  // where a raw pointer would dangle.
  qv::Ref<qv::GameObject> second(&Hub()->gameObject());
  Frame();
  EXPECT_EQ(MainSystem::main.get(), first);
  EXPECT_FALSE(second) << "the newcomer's whole object is destroyed";
}

TEST_F(HubAndViewTest, InitTwiceLeavesOneSubscriptionOfTheViewOnEachEvent) {
  View();
  MainSystem* hub = Hub();
  Frame();  // the hub starts: Init once
  // The view is already subscribed from the start. A count of 1 afterwards shows that Init does
  // not add its handlers a second time.
  hub->Init();
  EXPECT_EQ(hub->messenger.OnSave.count(), 1u);
  EXPECT_EQ(hub->messenger.OnLoad.count(), 1u);
}

TEST_F(HubAndViewTest, TheViewIsSavedToMovementJsonAndRestoredWithTheCameraBackAtMinusTen) {
  PMovement* view = View(30);
  MainSystem* hub = Hub();
  Frame();
  EXPECT_EQ(Eye(), qv::Vector3(0, 0, -10)) << "no file yet: the defaults";
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
  EXPECT_FLOAT_EQ(view->speed, 30);

  // The depth is moved to -4 as well, to show further down that it is neither saved nor kept.
  camera->transform().SetPosition(qv::Vector3(3, -2, -4));
  camera->SetOrthographicSize(7);
  hub->Save();
  const auto text = qv::File::ReadAllText(qv::Path::Combine(Folder(), "Movement.json"));
  ASSERT_TRUE(text);
  const nlohmann::json saved = nlohmann::json::parse(*text);
  // The whole object is compared, so an extra key such as a z would fail the test too.
  EXPECT_EQ(saved,
            nlohmann::json({{"x", 3.0}, {"y", -2.0}, {"orthographicSize", 7.0}, {"speed", 30.0}}));

  // Every saved value is changed first, so that the checks can pass only if Init really loads the
  // file.
  camera->transform().SetPosition(qv::Vector3(0, 0, 0));
  camera->SetOrthographicSize(1);
  view->speed = 2;
  hub->Init();
  EXPECT_EQ(Eye(), qv::Vector3(3, -2, -10));
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 7);
  EXPECT_FLOAT_EQ(view->speed, 30);
}

TEST_F(HubAndViewTest, AViewWhoseCameraIsGoneLeavesTheSavedViewAlone) {
  PMovement* view = View(30);
  MainSystem* hub = Hub();
  Frame();
  camera->transform().SetPosition(qv::Vector3(3, -2, -10));
  hub->Save();
  // Destruction takes effect in the frame that follows, which is why MainCamera() is checked after
  // it.
  qv::Destroy(&camera->gameObject());
  Frame();
  ASSERT_FALSE(view->MainCamera());
  hub->Save();
  const auto text = qv::File::ReadAllText(qv::Path::Combine(Folder(), "Movement.json"));
  ASSERT_TRUE(text);
  // Writing a fresh record would have put the default x of 0 here instead of 3.
  EXPECT_EQ(nlohmann::json::parse(*text)["x"], 3.0) << "not overwritten with the defaults";
}

TEST_F(HubAndViewTest, ADamagedViewFileGivesTheDefaultsAndOnlyAViewRecordIsTaken) {
  // The speed starts at 3, away from the default of 30, so that falling back to the defaults is
  // visible.
  PMovement* view = View(3);
  ASSERT_TRUE(qv::Directory::CreateDirectory(Folder()));
  // The text breaks off inside a key, so it does not parse at all. The x of 4, readable by itself,
  // must not be taken either: the camera ends at 0.
  ASSERT_TRUE(qv::File::WriteAllText(qv::Path::Combine(Folder(), "Movement.json"),
                                     R"({"x": 4, "y": "up", "orth)"));
  camera->transform().SetPosition(qv::Vector3(9, 9, 9));
  // Called directly, without a hub or a frame, so nothing but this load can have moved the camera
  // from (9, 9, 9).
  view->OnLoad(Folder());
  EXPECT_EQ(Eye(), qv::Vector3(0, 0, -10));
  EXPECT_FLOAT_EQ(view->speed, 30);

  // Derives from the same base as the view's record, so it compiles as an argument and has to be
  // turned down at run time.
  struct OtherRecord : Main::MainMap {
    void Init(Main::MainPlayer&) override {}
  } other;
  EXPECT_THROW(view->Init(&other), std::invalid_argument);
  EXPECT_THROW(view->Init(nullptr), std::invalid_argument);
}

// Pan and zoom, one frame of 0.02 s at a time.
TEST_F(HubAndViewTest, HoldingTheVerticalAxisAtSpeedThirtyMovesPointSixPerFrame) {
  View(30);
  Frame();
  const qv::Vector3 before = Eye();
  // One unit of axis times speed 30 times 0.02 s gives 0.6.
  Frame(0.02, [] { qv::Input::FeedKey(qv::KeyCode::UpArrow, true); });
  EXPECT_NEAR(Eye().y - before.y, 0.6f, 1e-5f);
  // A fed key stays down until it is fed as released, so an empty frame moves the camera by
  // another 0.6.
  Frame(0.02);  // still held
  EXPECT_NEAR(Eye().y - before.y, 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(Eye().x, before.x);
}

TEST_F(HubAndViewTest, TheWheelZoomsAndTheSizeStaysBetweenOneAndAHundredThousand) {
  PMovement* view = View(1);
  Frame();
  struct Case {
    float sizeBefore, scroll, speed, sizeAfter;
  };
  // The last two rows would pass the limits: 1.05 - 0.1 is 0.95, and 99999 + 5 * 1000 * 0.02 is
  // 100099.
  const Case cases[] = {
      {5, 1, 1, 4.9f},  // -5 * 1 * 0.02 per notch
      {5, -2, 1, 5.2f},
      {1.05f, 1, 1, 1},           // clamped below
      {99999, -1, 1000, 100000},  // clamped above
  };
  for (const Case& c : cases) {
    camera->SetOrthographicSize(c.sizeBefore);
    view->speed = c.speed;
    Frame(0.02, [&] { qv::Input::FeedScroll(c.scroll); });
    EXPECT_NEAR(camera->orthographicSize(), c.sizeAfter, 1e-3f) << c.sizeBefore << " " << c.scroll;
  }
  view->UseWheel = false;
  camera->SetOrthographicSize(5);
  Frame(0.02, [] { qv::Input::FeedScroll(1); });
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5) << "a scene can give the wheel other work";
}

TEST_F(HubAndViewTest, TwoFingersApartSideways) {
  View(1);
  qv::Input::SetTouchSupported(true);
  Frame(0.02, [] {
    qv::Input::FeedTouch(0, qv::TouchPhase::Began, 300, 300);
    qv::Input::FeedTouch(1, qv::TouchPhase::Began, 500, 300);
  });
  // Set after the frame in which the fingers land, so that whatever that frame did to the size
  // does not count.
  camera->SetOrthographicSize(5);
  // Apart on x (-5 and +5), not at all on y: the y test zooms in (a product
  // of 0 is not below 0), the x test zooms out; they cancel.
  Frame(0.02, [] {
    qv::Input::FeedTouch(0, qv::TouchPhase::Moved, 295, 300);
    qv::Input::FeedTouch(1, qv::TouchPhase::Moved, 505, 300);
  });
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
  // Both moving up together zooms in on both tests.
  Frame(0.02, [] {
    qv::Input::FeedTouch(0, qv::TouchPhase::Moved, 295, 310);
    qv::Input::FeedTouch(1, qv::TouchPhase::Moved, 505, 310);
  });
  // The fingers' x movements are 0 and 0 and their y movements 10 and 10. Neither product is below
  // 0, so both tests take off 5 * 1 * 0.02: 5 - 0.1 - 0.1 = 4.8.
  EXPECT_NEAR(camera->orthographicSize(), 4.8f, 1e-5f);
}

TEST_F(HubAndViewTest, OneFingerPansAgainstItsMovementAndEAndZZoomOnTheirPress) {
  PMovement* view = View(30);
  qv::Input::SetTouchSupported(true);
  Frame(0.02, [] { qv::Input::FeedTouch(0, qv::TouchPhase::Began, 300, 300); });
  const qv::Vector3 before = Eye();
  // The finger moves by (40, -0.5). The 40 is cut to 1 and the sign is turned, so the camera moves
  // by -1 * 30 * 0.02 = -0.6 on x and 0.5 * 0.6 = 0.3 on y.
  Frame(0.02, [] { qv::Input::FeedTouch(0, qv::TouchPhase::Moved, 340, 299.5f); });
  EXPECT_NEAR(Eye().x - before.x, -0.6f, 1e-5f) << "clamped to one unit of movement";
  EXPECT_NEAR(Eye().y - before.y, 0.3f, 1e-5f);
  view->UseTouches = false;
  Frame(0.02, [] { qv::Input::FeedTouch(0, qv::TouchPhase::Moved, 380, 299); });
  EXPECT_NEAR(Eye().x - before.x, -0.6f, 1e-5f);

  camera->SetOrthographicSize(10);
  // A step of 5 * 30 * 0.02 = 3 takes the size from 10 to 7, and Z adds the same 3 back below.
  Frame(0.02, [] { qv::Input::FeedKey(qv::KeyCode::E, true); });
  EXPECT_NEAR(camera->orthographicSize(), 7, 1e-5f);
  Frame(0.02);  // held, not pressed again
  EXPECT_NEAR(camera->orthographicSize(), 7, 1e-5f);
  Frame(0.02, [] {
    qv::Input::FeedKey(qv::KeyCode::E, false);
    qv::Input::FeedKey(qv::KeyCode::Z, true);
  });
  EXPECT_NEAR(camera->orthographicSize(), 10, 1e-5f);
}

TEST_F(HubAndViewTest, APressPansAgainstTheMouseOnlyOnItsFrameAndOnlyWhereTheSceneAllows) {
  PMovement* view = View(30);
  // Without a touch screen the held button is also finger 0, which pans on
  // its own every frame: kept out here to see the press alone.
  view->UseTouches = false;
  mouse = qv::Vector2(100, 100);
  // Lets the view see the mouse at (100, 100), so the next frame's movement is (50, -0.5) and not
  // a jump from some earlier place.
  Frame();
  const qv::Vector3 before = Eye();
  mouse = qv::Vector2(150, 99.5f);
  Frame(0.02, [] { qv::Input::FeedMouseButton(0, true); });
  EXPECT_NEAR(Eye().x - before.x, -0.6f, 1e-5f) << "one unit of movement at most";
  EXPECT_NEAR(Eye().y - before.y, 0.3f, 1e-5f);
  mouse = qv::Vector2(250, 99.5f);
  Frame(0.02);  // held: no more panning
  EXPECT_NEAR(Eye().x - before.x, -0.6f, 1e-5f);
  // The button has to come up first, or the feed below would be a continued hold and would prove
  // nothing about UseMouse.
  Frame(0.02, [] { qv::Input::FeedMouseButton(0, false); });
  view->UseMouse = false;
  mouse = qv::Vector2(300, 99.5f);
  Frame(0.02, [] { qv::Input::FeedMouseButton(0, true); });
  EXPECT_NEAR(Eye().x - before.x, -0.6f, 1e-5f);
}

TEST_F(HubAndViewTest, ASecondViewControllerGoes) {
  PMovement* first = View();
  qv::Ref<qv::GameObject> second(&View()->gameObject());
  Frame();
  EXPECT_EQ(PMovement::main.get(), first);
  EXPECT_FALSE(second);
}

}  // namespace
