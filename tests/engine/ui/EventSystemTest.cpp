/*
 * Feeds mouse, touch and text input to the UI and checks which widget reacts, in what order and
 * with what value. Input goes in between Input::BeginFrame and Input::EndFrame;
 * EventSystem::Process then turns it into pointer events for the topmost object hit, or for an
 * ancestor that handles them. No rendering context is opened, as these checks rest on screen rects
 * and widget state. The mouse stays where the last action left it, so enter and exit events depend
 * on the step before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace qv {
namespace {

using test::MakeCanvas;
using test::MakeEventSystem;
using test::MakeRect;
using test::MakeStretched;
using test::Mouse;
using test::Rt;

// Counts every pointer event that reaches its object.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ICancelHandler {
public:
  std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override {
    // A drag may last several frames, so runs are folded into one entry and the log does not
    // depend on how many steps the mouse helper takes.
    if (log.empty() || log.back() != "drag") log.push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnCancel(PointerEventData&) override { log.push_back("cancel"); }
};

// Members are initialised in the order declared, so events has to stay above mouse, which takes
// it.
struct Scene {
  GameObject* canvas = MakeCanvas(800, 600);
  EventSystem* events = MakeEventSystem();
  Mouse mouse{events};
};

// Covers position to position + size from the canvas's bottom left. The listener keeps the clicks
// pointer, so the caller's counter must live as long as the button can be clicked.
Button* MakeButton(GameObject* parent, Vector2 position, Vector2 size, int* clicks) {
  GameObject* go = MakeRect("Button", parent, Vector2(0, 0), position, size);
  go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  button->onClick.Add([clicks] { ++*clicks; });
  return button;
}

// One button, x 100 to 300 and y 100 to 180, serves all cases, so the counter is zeroed for each.
TEST(EventSystem, ClickRaisesOnceOnlyWhenPressAndReleaseLandOnTheButton) {
  Scene s;
  int clicks = 0;
  MakeButton(s.canvas, Vector2(100, 100), Vector2(200, 80), &clicks);
  struct Case {
    Vector2 press, release;
    int clicks;
  } cases[] = {
      {{150, 130}, {150, 130}, 1},
      {{150, 130},
       {290, 170},
       1},  // moved, still on it, below the drag threshold of nothing to drag
      {{150, 130}, {500, 500}, 0},  // released elsewhere
      {{500, 500}, {150, 130}, 0},  // pressed elsewhere
  };
  for (const auto& c : cases) {
    clicks = 0;
    s.mouse.Press(c.press.x, c.press.y);
    s.mouse.MoveTo(c.release.x, c.release.y);
    s.mouse.Release(c.release.x, c.release.y);
    EXPECT_EQ(clicks, c.clicks) << c.press.x << "," << c.press.y << " -> " << c.release.x << ","
                                << c.release.y;
    // Parks the pointer on empty screen so that the next case starts with nothing hovered.
    s.mouse.MoveTo(700, 10);
  }
}

// Each switch is tried alone, the button's own and then a group on the canvas above it. The last
// click, at the same point with both on, must count, which shows that the earlier ones did not
// simply miss.
TEST(EventSystem, NonInteractableButtonAndGroupIgnoreClicks) {
  Scene s;
  int clicks = 0;
  Button* button = MakeButton(s.canvas, Vector2(100, 100), Vector2(200, 80), &clicks);
  button->SetInteractable(false);
  s.mouse.Click(150, 130);
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  auto* group = s.canvas->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  s.mouse.Click(150, 130);
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  s.mouse.Click(150, 130);
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, TopMostOfOverlappingTargetsGetsTheEvents) {
  Scene s;
  GameObject* below =
      MakeRect("Below", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(200, 200));
  below->AddComponent<Image>();
  auto* belowLog = below->AddComponent<Recorder>();
  GameObject* above =
      MakeRect("Above", s.canvas, Vector2(0, 0), Vector2(150, 150), Vector2(200, 200));
  above->AddComponent<Image>();
  auto* aboveLog = above->AddComponent<Recorder>();

  s.mouse.Click(200, 200);  // inside both: the later sibling draws on top
  EXPECT_EQ(aboveLog->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
  EXPECT_TRUE(belowLog->log.empty());

  aboveLog->log.clear();
  // The pointer still rests on Above from the last click, so Above gets an exit before Below gets
  // its enter.
  s.mouse.Click(120, 120);  // only the lower one is there
  EXPECT_EQ(aboveLog->log, (std::vector<std::string>{"exit"}));
  EXPECT_EQ(belowLog->log, (std::vector<std::string>{"enter", "down", "up", "click"}));

  // A canvas group that does not block raycasts lets the pointer through.
  aboveLog->log.clear();
  belowLog->log.clear();
  above->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  // Below spans 100 to 300 with the upper end excluded, so this point is just outside it.
  s.mouse.Click(300, 300);  // only inside the one that no longer blocks: nothing is hit
  EXPECT_TRUE(aboveLog->log.empty());
  EXPECT_EQ(belowLog->log, (std::vector<std::string>{"exit"}));
  belowLog->log.clear();
  s.mouse.Click(200, 200);
  EXPECT_EQ(belowLog->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

// The label has an image to be hit but no handler, so its events go up to the panel.
TEST(EventSystem, EventsBubbleToTheFirstHandlerAndHoverSurvivesMovingOntoAChild) {
  Scene s;
  GameObject* panel =
      MakeRect("Panel", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 200));
  panel->AddComponent<Image>();
  auto* log = panel->AddComponent<Recorder>();
  GameObject* label = MakeRect("Label", panel, Vector2(0, 0), Vector2(10, 10), Vector2(50, 50));
  label->AddComponent<Image>();

  s.mouse.MoveTo(300, 250);  // the panel
  // The label spans 110 to 160. The pointer is still within the panel's subtree, so no exit and
  // second enter may be logged.
  s.mouse.MoveTo(120, 120);  // its child
  s.mouse.Click(120, 120);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
  s.mouse.MoveTo(700, 500);
  EXPECT_EQ(log->log.back(), "exit");
}

// The up comes before the end of the drag, and a drag that has begun takes the place of the click.
TEST(EventSystem, DragSendsBeginDragEndAndNoClick) {
  Scene s;
  GameObject* box = MakeRect("Box", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 300));
  box->AddComponent<Image>();
  auto* log = box->AddComponent<Recorder>();
  s.mouse.Drag(Vector2(150, 150), Vector2(300, 150));
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "end"}));

  // Under the threshold it is a click.
  log->log.clear();
  // 5 px stays under the threshold that 150 px passed. No enter is logged because the first drag
  // ended at (300, 150), still inside the box.
  s.mouse.Drag(Vector2(150, 150), Vector2(155, 150));
  EXPECT_EQ(log->log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(EventSystem, CancelledTouchSendsCancelAndNoClick) {
  Scene s;
  Input::SetTouchSupported(true);
  GameObject* box = MakeRect("Box", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 300));
  box->AddComponent<Image>();
  auto* log = box->AddComponent<Recorder>();
  // One input frame with finger 3 in the given phase. Process runs after EndFrame, once the touch
  // has been recorded.
  auto frame = [&](TouchPhase phase) {
    Input::BeginFrame();
    Input::FeedTouch(3, phase, 200, 200);
    Input::EndFrame();
    s.events->Process();
  };
  frame(TouchPhase::Began);
  frame(TouchPhase::Canceled);
  // The up still arrives after the cancel, so a handler can let go of its pressed state. The exit
  // follows because a finger that is gone hovers over nothing.
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "down", "cancel", "up", "exit"}));

  log->log.clear();
  frame(TouchPhase::Began);
  frame(TouchPhase::Ended);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST(EventSystem, DraggingTheSliderHandleChangesItsValueAndRaisesTheEvent) {
  Scene s;
  GameObject* go = MakeRect("Slider", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(400, 40));
  go->AddComponent<Image>();
  GameObject* fillArea = MakeStretched("Fill Area", go);
  GameObject* fill = MakeStretched("Fill", fillArea);
  fill->AddComponent<Image>();
  GameObject* handleArea = MakeStretched("Handle Area", go);
  // The slider moves this along the handle area. At value 0 its centre, not its left edge, sits at
  // the track's start, so it covers 90 to 110.
  GameObject* handle = GameObject::Create<RectTransform>("Handle", &handleArea->transform());
  Rt(handle).SetSizeDelta(Vector2(20, 40));
  handle->AddComponent<Image>();
  auto* slider = go->AddComponent<Slider>();
  slider->SetFillRect(&Rt(fill));
  slider->SetHandleRect(&Rt(handle));
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

  const Rect handleAt0 = Rt(handle).GetScreenRect();
  EXPECT_FLOAT_EQ(handleAt0.x + handleAt0.width / 2, 100.0f);
  // Grabbed at its centre, the handle has no offset to keep: (400 - 100) / 400 = 0.75, and the
  // fill is 0.75 * 400 = 300 px wide.
  s.mouse.Drag(Vector2(100, 120), Vector2(400, 120));
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 0.75f, 1e-5f);
  const Rect handleAfter = Rt(handle).GetScreenRect();
  EXPECT_NEAR(handleAfter.x + handleAfter.width / 2, 400.0f, 1e-3f);
  EXPECT_NEAR(Rt(fill).GetScreenRect().width, 300.0f, 1e-3f);

  // Past the end it stops at the maximum.
  s.mouse.Drag(Vector2(400, 120), Vector2(790, 120));
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // How many events the drags raised is left open; just the growth from here on is checked.
  const size_t raised = changes.size();
  slider->SetValue(1.0f);
  EXPECT_EQ(changes.size(), raised) << "setting the same value raises nothing";
}

// Size is the handle's share of the track: 0.25 * 400 = 100 px, which leaves 300 px to travel.
TEST(EventSystem, ScrollbarDragKeepsTheGrabbedPointUnderTheFinger) {
  Scene s;
  GameObject* go =
      MakeRect("Scrollbar", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(400, 30));
  go->AddComponent<Image>();
  GameObject* area = MakeStretched("Sliding Area", go);
  GameObject* handle = MakeStretched("Handle", area);
  handle->AddComponent<Image>();
  auto* bar = go->AddComponent<Scrollbar>();
  bar->SetHandleRect(&Rt(handle));
  bar->SetSize(0.25f);
  // Lies outside 0 to 1, so a listener that did not run cannot pass for a real value.
  float raised = -1;
  bar->onValueChanged.Add([&](float v) { raised = v; });
  EXPECT_NEAR(Rt(handle).GetScreenRect().width, 100.0f, 1e-3f);
  // Grab the handle 10 px from its left edge and move it 150 px: 150 of the 300 free px.
  s.mouse.Drag(Vector2(110, 110), Vector2(260, 110));
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
  EXPECT_NEAR(raised, 0.5f, 1e-5f);
  // 100 + 0.5 * 300 = 250; the pointer at 260 is still 10 px from the left edge, as when it
  // grabbed the handle.
  EXPECT_NEAR(Rt(handle).GetScreenRect().x, 250.0f, 1e-3f);
}

TEST(EventSystem, TextInputEndsItsEditWithTheTypedText) {
  Scene s;
  GameObject* go = MakeRect("Input", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 50));
  go->AddComponent<Image>();
  GameObject* label = MakeStretched("Text", go);
  auto* text = label->AddComponent<Text>();
  // Keeps the label out of hit testing, so a press lands on the field's own image.
  text->SetRaycastTarget(false);
  auto* field = go->AddComponent<InputField>();
  field->SetTextComponent(text);
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

  // Types within one frame. The field takes in the characters in its Update, which runs here after
  // Process.
  auto type = [&](const std::string& chars) {
    Input::BeginFrame();
    Input::FeedText(chars);
    Input::EndFrame();
    s.events->Process();
    field->Update();
  };
  type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  s.mouse.Click(150, 120);
  ASSERT_TRUE(field->isFocused());
  type("谱师");
  // The backspace removes the x just typed, so y alone is added to the text.
  type("x\by");
  EXPECT_EQ(field->text(), "谱师y");
  EXPECT_TRUE(ended.empty());
  // A newline closes the edit and is not stored in the text.
  type("\n");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"谱师y"}));

  // A press elsewhere also ends the edit.
  s.mouse.Click(150, 120);
  // Focusing again keeps the old text, and the backspace takes the y off its end.
  type("\b");
  s.mouse.Click(600, 500);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "谱师");
}

// The limit counts characters, not bytes: each Chinese character takes three bytes in UTF-8, so
// the accepted text is 7 bytes long. SetText is held to the same limit as typing.
TEST(EventSystem, TextInputKeepsWithinItsCharacterLimit) {
  Scene s;
  GameObject* go = MakeRect("Input", s.canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 50));
  go->AddComponent<Image>();
  auto* field = go->AddComponent<InputField>();
  field->SetCharacterLimit(3);
  s.mouse.Click(150, 120);
  Input::BeginFrame();
  Input::FeedText("曲绘ab");
  Input::EndFrame();
  field->Update();
  EXPECT_EQ(field->text(), "曲绘a");
  field->SetText("abcdef");
  EXPECT_EQ(field->text(), "abc");
}

TEST(EventSystem, PointerOverInterfaceIsTrueOverAButtonAndFalseOverEmptyScreen) {
  Scene s;
  int clicks = 0;
  MakeButton(s.canvas, Vector2(100, 100), Vector2(200, 80), &clicks);
  GameObject* label =
      MakeRect("Decoration", s.canvas, Vector2(0, 0), Vector2(500, 100), Vector2(100, 100));
  // Not a raycast target, so (520, 120), which lies inside it, counts as empty screen.
  label->AddComponent<Image>()->SetRaycastTarget(false);
  struct Case {
    Vector2 at;
    bool over;
  } cases[] = {{{150, 130}, true},
               {{600, 400}, false},
               {{520, 120}, false},
               {{299, 179}, true},
               {{300, 180}, false}};
  // The last two points flank the button's top right corner: its upper edges at 300 and 180 are no
  // longer part of it.
  for (const auto& c : cases) {
    s.mouse.MoveTo(c.at.x, c.at.y);
    EXPECT_EQ(s.events->IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
  }
  // Fingers are asked about by id, on a touch screen.
  Input::SetTouchSupported(true);
  // Both touches go into one frame and no Process follows, so the answers must come from the
  // touches themselves.
  Input::BeginFrame();
  Input::FeedTouch(4, TouchPhase::Began, 150, 130);
  Input::FeedTouch(5, TouchPhase::Began, 600, 400);
  Input::EndFrame();
  EXPECT_TRUE(EventSystem::PointerOverInterface(4));
  EXPECT_FALSE(EventSystem::PointerOverInterface(5));
  // One finger over the interface is enough for -1; finger 4 is, although finger 5 is not.
  EXPECT_TRUE(EventSystem::PointerOverInterface(-1)) << "any finger";
}

TEST(EventSystem, DropdownOpensChoosesAndClosesOnAClickOutside) {
  Scene s;
  GameObject* go =
      MakeRect("Dropdown", s.canvas, Vector2(0, 0), Vector2(100, 400), Vector2(200, 40));
  go->AddComponent<Image>();
  GameObject* caption = MakeStretched("Label", go);
  auto* label = caption->AddComponent<Text>();
  label->SetRaycastTarget(false);
  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->SetCaptionText(label);
  // Value 0 is chosen from the start, so the caption shows the first option. The listener is added
  // later and records the choices made by clicking.
  dropdown->AddOptions({"Easy", "Hard", "Chaos"});
  dropdown->SetItemHeight(30);
  std::vector<int> changes;
  dropdown->onValueChanged.Add([&](int v) { changes.push_back(v); });
  EXPECT_EQ(label->text(), "Easy");

  s.mouse.Click(200, 420);
  ASSERT_TRUE(dropdown->isExpanded());
  // Rows of 30 hang below the dropdown's bottom edge at y = 400.
  s.mouse.Click(200, 400 - 30 - 15);
  // Row n spans 400 - 30 * (n + 1) to 400 - 30 * n, so the click at y = 355 hits the middle of row
  // 1, from 340 to 370.
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(label->text(), "Hard");
  EXPECT_EQ(changes, (std::vector<int>{1}));
  EXPECT_FALSE(dropdown->isExpanded());

  s.mouse.Click(200, 420);
  ASSERT_TRUE(dropdown->isExpanded());
  // Closing this way keeps the earlier choice, so no further change is raised.
  s.mouse.Click(700, 100);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
}  // namespace qv
