/*
 * Runs widgets through whole engine frames, so input, tinting, callbacks and object destruction
 * are checked in run-loop order. Each test builds a canvas and an event system, then calls
 * Frames::Run, which feeds input and steps the engine once. A click takes two calls, button down
 * and then button up, and each expectation reads the state left by the last step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace qv {
namespace {

using test::MakeCanvas;
using test::MakeEventSystem;
using test::MakeRect;
using test::MakeStretched;

// One whole frame as the headless run loop makes it: input first, then the frame.
struct Frames {
  // A negative button feeds no button change and empty text feeds no text. All input has to go in
  // between BeginFrame and EndFrame, before the step that consumes it.
  void Run(float x, float y, int button = -1, bool down = false, const std::string& text = {}) {
    Input::BeginFrame();
    Input::FeedMousePosition(x, y);
    if (button >= 0) Input::FeedMouseButton(button, down);
    if (!text.empty()) Input::FeedText(text);
    Input::EndFrame();
    Engine::Step(1.0 / 60.0);
  }
};

TEST(InterfaceFrames, ButtonTintFollowsHoverAndPressAndClickArrivesOnce) {
  MakeCanvas(800, 600);
  MakeEventSystem();
  GameObject* go = MakeRect("Button", GameObject::Find("Canvas"), Vector2(0, 0), Vector2(100, 100),
                            Vector2(200, 80));
  auto* image = go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  ColorBlock colors;
  colors.highlightedColor = Color(0.5f, 0.5f, 0.5f, 1);
  colors.pressedColor = Color(0.25f, 0.25f, 0.25f, 1);
  button->SetColors(colors);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  Frames f;
  f.Run(700, 500);
  EXPECT_FLOAT_EQ(image->tint().r, 1.0f);
  f.Run(150, 130);
  EXPECT_FLOAT_EQ(image->tint().r, 0.5f);
  f.Run(150, 130, 0, true);
  EXPECT_FLOAT_EQ(image->tint().r, 0.25f);
  EXPECT_EQ(clicks, 0);
  // The pointer is still over the button at release, so the tint returns to the highlighted 0.5,
  // not to the normal 1.0.
  f.Run(150, 130, 0, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(image->tint().r, 0.5f);
  f.Run(150, 130);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  f.Run(150, 130);
  EXPECT_FLOAT_EQ(image->tint().a, colors.disabledColor.a);
}

TEST(InterfaceFrames, ClosedDropdownListIsGoneAfterTheFrame) {
  GameObject* canvas = MakeCanvas(800, 600);
  MakeEventSystem();
  GameObject* go = MakeRect("Dropdown", canvas, Vector2(0, 0), Vector2(100, 400), Vector2(200, 40));
  go->AddComponent<Image>();
  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->AddOptions({"A", "B"});
  Frames f;
  f.Run(200, 420, 0, true);
  f.Run(200, 420, 0, false);
  ASSERT_TRUE(dropdown->isExpanded());
  // A Ref tests false once its object is destroyed, which a raw pointer could not show. It is
  // taken while the list is open, as is the child count, which therefore includes list and
  // blocker.
  Ref<GameObject> list(dropdown->listObject());
  const int children = canvas->transform().childCount();
  f.Run(700, 100, 0, true);
  f.Run(700, 100, 0, false);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_FALSE(list);
  EXPECT_EQ(canvas->transform().childCount(), children - 2) << "list and blocker both destroyed";
}

TEST(InterfaceFrames, TypingIntoAFocusedFieldThroughFrames) {
  GameObject* canvas = MakeCanvas(800, 600);
  MakeEventSystem();
  GameObject* go = MakeRect("Input", canvas, Vector2(0, 0), Vector2(100, 100), Vector2(300, 50));
  go->AddComponent<Image>();
  auto* text = MakeStretched("Text", go)->AddComponent<Text>();
  auto* field = go->AddComponent<InputField>();
  field->SetTextComponent(text);
  std::string ended;
  field->onEndEdit.Add([&](const std::string& t) { ended = t; });
  Frames f;
  f.Run(150, 120, 0, true);
  f.Run(150, 120, 0, false);
  f.Run(150, 120, -1, false, "Ruin");
  EXPECT_EQ(field->text(), "Ruin");
  // rfind starting at 0 can match only at the start, making this a prefix test that tolerates a
  // caret after the text.
  EXPECT_EQ(text->text().rfind("Ruin", 0), 0u)
      << "the label shows the text (with a caret while focused)";
  // The newline ends the edit and is not part of the text handed to onEndEdit.
  f.Run(150, 120, -1, false, "\n");
  EXPECT_EQ(ended, "Ruin");
  f.Run(150, 120);
  EXPECT_EQ(text->text(), "Ruin");
}

}  // namespace
}  // namespace qv
