/*
 * Drives the interface and world widgets with fed pointer and key input and checks the events they
 * raise and the state they leave. A test builds its objects, usually keeping them inactive until
 * their fields are filled in, because widgets read those fields when they start. It then runs
 * frames so that starts, clicks, drags and timers happen, and looks at values caught by callbacks.
 * Buttons' groups and the item list are static, so widgets meet there without holding pointers to
 * one another. Objects overlap on screen, and those that should not get the pointer are switched
 * off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/widgets/control/ADBC.h"
#include "game/widgets/control/ADTC.h"
#include "game/widgets/control/IClickBroad.h"
#include "game/widgets/control/IMovement.h"
#include "game/widgets/control/ISelect.h"
#include "game/widgets/control/Movement_Map.h"
#include "game/widgets/item/ItemManager.h"
#include "game/widgets/ui/ADBGC.h"
#include "game/widgets/ui/ADDC.h"
#include "game/widgets/ui/ADSC.h"
#include "game/widgets/ui/ADS_Name.h"
#include "game/widgets/ui/UIButton.h"
#include "tests/game/widgets/WidgetFixture.h"

using Item::Control::IClickBroad;
using Item::Control::IMovement;
using Item::Control::ISelect;
using Item::Control::AD::ADBC;
using Item::Control::Appendage::ISelect_Child;
using Item::UI::UIButton;
using Item::UI::Appendage::ADS_Name;

namespace {

class WidgetsTest : public widgets_test::WidgetFixture {
protected:
  // An interface rectangle over the whole screen, ready to take a component.
  qv::GameObject* Panel(const char* name) {
    // Panels cover the same area, so two active ones compete for the same press. The image gives
    // the pointer something to hit.
    qv::GameObject* go = qv::test::MakeStretched(name, canvas);
    go->AddComponent<qv::Image>();
    return go;
  }
  // Builds a controller in code holding the two parameters the buttons write, so no animation
  // asset is needed. The animator goes on the same object as the button.
  static qv::Animator* Marked(qv::GameObject* go) {
    auto controller = std::make_shared<qv::AnimatorController>();
    controller->AddParameter(UIButton::KeepParameter, qv::AnimatorControllerParameterType::Bool);
    controller->AddParameter(ADBC::ClickParameter, qv::AnimatorControllerParameterType::Float);
    auto* a = go->AddComponent<qv::Animator>();
    a->SetRuntimeAnimatorController(controller);
    return a;
  }
};

TEST_F(WidgetsTest, ClicksCloseTogetherAreOneDoubleClickAndApartTwoSingleOnesEachLate) {
  struct Case {
    // Measured from release to release.
    double gap;
    int singles, doubles;
  };
  // Frames of 0.1 s; the clicks land this far apart.
  const Case cases[] = {{0.2, 0, 1}, {0.5, 2, 0}};
  for (const Case& c : cases) {
    qv::GameObject* go = Panel("button");
    auto* button = go->AddComponent<ADBC>();
    std::vector<float> singles, releases;
    int doubles = 0;
    // Keeps the time of each single click, not just a count, because the delay after the release
    // is checked too.
    button->OnClick.Add([&](float) { singles.push_back(qv::Time::time()); });
    button->OnDoubleClick.Add([&](float) { ++doubles; });
    const qv::Vector2 at(400, 300);
    // 0.8 s go by before the first press, longer than the double-click window, so the clock's
    // start cannot pass for an earlier click.
    for (int i = 0; i < 8; ++i) MoveTo(at, 0.1);
    for (int click = 0; click < 2; ++click) {
      Press(at, 0.1);
      Release(at, 0.1);
      releases.push_back(qv::Time::time());
      // Press and release already take 0.2 s of the gap. For 0.2 the limit is 0.05 and no frame is
      // added; for 0.5 it is 0.35, which adds three frames: 0.3 + 0.2 = 0.5.
      for (double t = 0.1; t < c.gap - 0.15; t += 0.1) MoveTo(at, 0.1);
    }
    // Two more seconds, so that a single click still waiting for its window to pass is raised
    // before the counts are read.
    for (int i = 0; i < 20; ++i) MoveTo(at, 0.1);
    EXPECT_EQ(doubles, c.doubles) << "gap " << c.gap;
    ASSERT_EQ(singles.size(), static_cast<std::size_t>(c.singles)) << "gap " << c.gap;
    // Guards the test itself: the loop above must really have produced the gap the case names.
    EXPECT_NEAR(releases[1] - releases[0], c.gap, 1e-4);
    for (std::size_t i = 0; i < singles.size(); ++i) {
      // On the first frame more than 0.35 s after its own click.
      EXPECT_GT(singles[i] - releases[i], 0.35f);
      // With frames of 0.1 s the first one past 0.35 s comes 0.4 s after the release. The bounds
      // leave 0.05 s on either side of it.
      EXPECT_LE(singles[i] - releases[i], 0.45f + 1e-4f);
    }
    go->SetActive(false);
    // Clears the scene between cases. SetUp must follow, because canvas and camera would otherwise
    // still point into the old scene when Panel is called again.
    qv::Engine::Reset();
    SetUp();
  }
}

TEST_F(WidgetsTest, AClickButtonRaisesNothingUntilClicked) {
  auto* button = Panel("button")->AddComponent<ADBC>();
  int singles = 0;
  button->OnClick.Add([&](float) { ++singles; });
  // Three seconds of frames with the pointer resting over the button and no press fed.
  for (int i = 0; i < 60; ++i) MoveTo(qv::Vector2(10, 10), 0.05);
  EXPECT_EQ(singles, 0) << "no phantom click once the window first passes";
}

TEST_F(WidgetsTest, ValueLabelsShowTheValueMappedIntoTheirRange) {
  struct Case {
    ADS_Name::Type type;
    float value;
    const char* shown;
  };
  // 0.37 in the range 0 to 10 is 3.7. The int form drops the fraction, and the two form adds the
  // range's upper end. The bool form shows on_ or off_ without the attribute, and 0.99 is not
  // rounded up to on.
  const Case cases[] = {
      {ADS_Name::Type::int_, 0.37f, "Speed:3"},     {ADS_Name::Type::float_, 0.37f, "Speed:3.7"},
      {ADS_Name::Type::two, 0.37f, "Speed:3.7/10"}, {ADS_Name::Type::bool_, 1.0f, "on"},
      {ADS_Name::Type::bool_, 0.99f, "off"},
  };
  for (const Case& c : cases) {
    qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("label", &canvas->transform());
    // Inactive while the fields are set, so that the label starts with its final type, range and
    // texts.
    go->SetActive(false);
    go->AddComponent<qv::Text>();
    auto* label = go->AddComponent<ADS_Name>();
    label->type = c.type;
    label->range = qv::Vector2(0, 10);
    label->attribute = "Speed";
    label->on_ = "on";
    label->off_ = "off";
    label->ItemValue = c.value;
    go->SetActive(true);
    Frame();
    EXPECT_EQ(go->GetComponent<qv::Text>()->text(), c.shown);
  }
}

TEST_F(WidgetsTest, PressingAGroupedButtonMarksItAloneInItsGroup) {
  auto make = [&](const char* name, const char* group) {
    qv::GameObject* go = Panel(name);
    // The group name and animator must be in place before the button starts, as it enters itself
    // under Type in the static Buttons map.
    go->SetActive(false);
    auto* b = go->AddComponent<UIButton>();
    b->Type = group;
    b->animator = qv::Ref<qv::Animator>(Marked(go));
    return b;
  };
  UIButton* a1 = make("a1", "A");
  UIButton* a2 = make("a2", "A");
  UIButton* b1 = make("b1", "B");
  for (UIButton* b : {a1, a2, b1}) b->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(UIButton::Buttons["A"].size(), 2u);
  // Both marks are set beforehand: one must be cleared by the press and the other must survive it.
  b1->animator->SetBool(UIButton::KeepParameter, true);
  a2->animator->SetBool(UIButton::KeepParameter, true);
  int clicked = -1;
  a1->value = 7;
  a1->OnClick.Add([&](int v) { clicked = v; });
  // Only a1 lies under the pointer: the other two are switched off for the press.
  a2->gameObject().SetActive(false);
  b1->gameObject().SetActive(false);
  Press(qv::Vector2(400, 300));
  EXPECT_TRUE(a1->animator->GetBool(UIButton::KeepParameter));
  // a2 was inactive during the press and is still cleared, so switching a button off does not take
  // it out of its group.
  EXPECT_FALSE(a2->animator->GetBool(UIButton::KeepParameter));
  EXPECT_TRUE(b1->animator->GetBool(UIButton::KeepParameter)) << "other groups are left alone";
  // No release has been fed: the event comes on the press and carries the button's value.
  EXPECT_EQ(clicked, 7);
  a1->Start();  // starting again keeps it in its group once
  EXPECT_EQ(UIButton::Buttons["A"].size(), 2u);
}

TEST_F(WidgetsTest, ADefaultButtonFlashesItsMarkForASecond) {
  qv::GameObject* go = Panel("plain");
  // Type is left as it is, so this button has no named group, and its mark goes out by time
  // instead of by another button's press.
  auto* b = go->AddComponent<UIButton>();
  b->animator = qv::Ref<qv::Animator>(Marked(go));
  Frame();
  Press(qv::Vector2(400, 300), 0.1);
  EXPECT_TRUE(b->animator->GetBool(UIButton::KeepParameter));
  for (int i = 0; i < 9; ++i) MoveTo(qv::Vector2(400, 300), 0.1);
  EXPECT_TRUE(b->animator->GetBool(UIButton::KeepParameter)) << "0.9 s after the press";
  // Two frames rather than one put the check at 1.1 s, clear of rounding at exactly one second.
  MoveTo(qv::Vector2(400, 300), 0.1);
  MoveTo(qv::Vector2(400, 300), 0.1);
  EXPECT_FALSE(b->animator->GetBool(UIButton::KeepParameter));
}

TEST_F(WidgetsTest, ADragHandleFollowsThePointerUnlessItMayNotMove) {
  for (bool canMove : {true, false}) {
    qv::GameObject* go = WorldSquare("handle", qv::Vector3(1, 1, 0));
    auto* handle = go->AddComponent<IMovement>();
    handle->IsCanMove = canMove;
    std::vector<qv::Vector3> moves;
    qv::Vector3 started, ended;
    handle->OnStart.Add([&](qv::Vector3 p) { started = p; });
    handle->OnMove.Add([&](qv::Vector3 d) { moves.push_back(d); });
    handle->OnEnd.Add([&](qv::Vector3 p) { ended = p; });
    Press(Screen(1, 1));
    MoveTo(Screen(2, 1));  // past the drag threshold: the drag begins here
    // The drag began at (2, 1), so the reported movement is (3, 0) - (2, 1) = (1, -1). Added to
    // the handle's own (1, 1) it gives (2, 0): the unit crossed before the drag began is not made
    // up.
    MoveTo(Screen(3, 0));
    Release(Screen(3, 0));
    EXPECT_EQ(started, qv::Vector3(2, 1, 0));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), qv::Vector3(1, -1, 0)) << "from where the drag began";
    EXPECT_EQ(ended, qv::Vector3(3, 0, 0));
    // With IsCanMove off the three events still come with the same values; only the position is
    // left alone.
    EXPECT_EQ(go->transform().position(), canMove ? qv::Vector3(2, 0, 0) : qv::Vector3(1, 1, 0));
    // The frame carries out the destruction, so the first handle is gone before the second is put
    // in the same place.
    qv::Destroy(go);
    Frame();
  }
}

TEST_F(WidgetsTest, AClickBoardReportsTheWorldPointOfTheClick) {
  // The board lies at z = 2, and the reported point must carry that depth. The camera is
  // orthographic, so x and y do not shift with it.
  auto* board = WorldSquare("board", qv::Vector3(0, 0, 2), {8, 8})->AddComponent<IClickBroad>();
  qv::Vector3 at;
  board->OnClickEvent.Add([&](qv::Vector3 p) { at = p; });
  Press(Screen(1.5f, -2));
  Release(Screen(1.5f, -2));
  EXPECT_EQ(at, qv::Vector3(1.5f, -2, 2));
}

// Notes the corner pairs it is sent. It is a component so that it can sit beside the selection
// child and be subscribed by member function.
class Joiner : public qv::Behaviour {
public:
  std::vector<std::pair<qv::Vector3, qv::Vector3>> bands;
  void Band(qv::Vector3 a, qv::Vector3 b) { bands.emplace_back(a, b); }
};

TEST_F(WidgetsTest, SelectionChildrenJoinSelectionsOfTheirNameAndHearTheBand) {
  auto makeSelect = [&](const char* name, const char* asset) {
    qv::GameObject* go = WorldSquare(name, qv::Vector3(0, 0, 0), {12, 9});
    go->SetActive(false);
    // A selection is drawn by dragging over its object, so the object itself must stay where it
    // is.
    go->AddComponent<IMovement>()->IsCanMove = false;
    auto* select = go->AddComponent<ISelect>();
    select->AssetName = asset;
    // A name paired with a function that builds the band object, so the test needs no stored
    // prefab.
    select->Panel = {"Test/Band",
                     [](qv::Transform* parent) { return qv::GameObject::Create("band", parent); }};
    go->SetActive(true);
    return select;
  };
  ISelect* first = makeSelect("first", "Default");
  ISelect* other = makeSelect("other", "Tracks");
  ISelect* second = makeSelect("second", "Default");
  // The three squares overlap, so only the first is left to take the pointer. The second still
  // gains the child as a target below, so joining does not depend on being active.
  other->gameObject().SetActive(false);
  second->gameObject().SetActive(false);

  qv::GameObject* note = qv::GameObject::Create("note");
  auto* child = note->AddComponent<ISelect_Child>();
  auto* joiner = note->AddComponent<Joiner>();
  // The child keeps the name it was created with, and the checks below show it joining the two
  // selections called Default but not the one called Tracks.
  child->OnDragEnded.Add(joiner, &Joiner::Band);
  Frame();
  EXPECT_EQ(first->Targets.size(), 1u);
  EXPECT_EQ(second->Targets.size(), 1u);
  EXPECT_TRUE(other->Targets.empty());

  // A band drawn with Control held reaches the child with its corners.
  auto ctrl = [] { qv::Input::FeedKey(qv::KeyCode::LeftControl, true); };
  mouse = Screen(-1, 2);
  Frame(0.02, [&] {
    ctrl();
    qv::Input::FeedMouseButton(0, true);
  });
  // One unit from the press on each axis, enough to pass the drag threshold, so the band starts at
  // (0, 1) and not at (-1, 2).
  mouse = Screen(0, 1);
  Frame(0.02, ctrl);
  mouse = Screen(2, -1);
  Frame(0.02, ctrl);
  // From (0, 1) to (2, -1) is 2 across and 2 down, and the scale holds these as positive sizes.
  EXPECT_EQ(first->panel()->transform().localScale(), qv::Vector3(2, 2, 1))
      << "the band spans the drag";
  Frame(0.02, [&] {
    ctrl();
    qv::Input::FeedMouseButton(0, false);
  });
  ASSERT_EQ(joiner->bands.size(), 1u);
  EXPECT_EQ(joiner->bands[0].first, qv::Vector3(0, 1, 0)) << "where the drag began";
  EXPECT_EQ(joiner->bands[0].second, qv::Vector3(2, -1, 0));

  // Without Control the band selects nothing.
  Frame(0.02, [] { qv::Input::FeedKey(qv::KeyCode::LeftControl, false); });
  Press(Screen(-1, 2));
  MoveTo(Screen(0, 1));
  MoveTo(Screen(2, -1));
  Release(Screen(2, -1));
  // The event comes without Control too, but with both corners at the origin, so a subscriber must
  // expect an empty band.
  ASSERT_EQ(joiner->bands.size(), 2u);
  EXPECT_EQ(joiner->bands[1].first, qv::Vector3(0, 0, 0));
  EXPECT_EQ(joiner->bands[1].second, qv::Vector3(0, 0, 0));
}

TEST_F(WidgetsTest, SmallWidgetsDoWhatTheyAreBoundTo) {
  // A scrollbar writes into its item, and into a new one once retargeted.
  qv::GameObject* barObject = Panel("bar");
  auto* bar = barObject->AddComponent<qv::Scrollbar>();
  qv::GameObject* labelObject =
      qv::GameObject::Create<qv::RectTransform>("label", &canvas->transform());
  labelObject->SetActive(false);
  auto* label = labelObject->AddComponent<ADS_Name>();
  label->ItemValue = 0.25f;
  labelObject->SetActive(true);
  qv::GameObject* scrollObject = qv::GameObject::Create("scroll");
  scrollObject->SetActive(false);
  auto* scroll = scrollObject->AddComponent<Item::UI::ADSC>();
  // Scrollbar and item are assigned before the object is activated, since the first frame copies
  // the item's 0.25 into the bar.
  scroll->scrollbar = qv::Ref<qv::Scrollbar>(bar);
  scroll->TargetItem = qv::Ref<Item::Item>(label);
  scrollObject->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(bar->value(), 0.25f) << "the bar starts at the item's value";
  bar->SetValue(0.75f);
  EXPECT_FLOAT_EQ(label->ItemValue, 0.75f);
  auto* other = qv::GameObject::Create("other")->AddComponent<ADS_Name>();
  // The old item must be let go as well: label keeps 0.75 while the next change reaches other.
  scroll->SetTarget(other);
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(other->ItemValue, 0.5f);
  EXPECT_FLOAT_EQ(label->ItemValue, 0.75f);

  // A dropdown's choice reads through its mapping.
  qv::GameObject* dropObject = Panel("drop");
  auto* drop = dropObject->AddComponent<qv::Dropdown>();
  auto* choice = dropObject->AddComponent<Item::UI::ADDC>();
  choice->AddOptions({"Tap", "Flick", "Hold"});
  int picked = -1;
  choice->AddListener([&](int i) { picked = i; });
  // Index 2 is the third option, Hold. The options have to be there before it can be chosen.
  drop->SetValue(2);
  EXPECT_EQ(picked, 2);
  EXPECT_FLOAT_EQ(choice->value(), 2);
  // Until a mapping is set, value() is the index itself, here 2; with this one it becomes 2 * 0.5
  // = 1.
  choice->transvalue = [](int32_t i) { return i * 0.5f; };
  EXPECT_FLOAT_EQ(choice->value(), 1);
  EXPECT_THROW(choice->Init(Item::Control::Movement_Map()), std::logic_error);

  // A group shows and hides its members together.
  qv::GameObject* groupObject = qv::GameObject::Create("group");
  auto* group = groupObject->AddComponent<Item::UI::ADBGC>();
  for (int i = 0; i < 2; ++i)
    group->childs.emplace_back(
        qv::GameObject::Create("page")->AddComponent<Item::UI::ADBG_ChildC>());
  // Called on the group component, not on its game object, and it must reach both pages, which are
  // separate objects and not children in the scene.
  group->SetActive(false);
  for (auto& c : group->childs) EXPECT_FALSE(c->gameObject().activeSelf());

  // A text item shows its scene text once made; every item is registered.
  qv::GameObject* textObject =
      qv::GameObject::Create<qv::RectTransform>("text", &canvas->transform());
  textObject->SetActive(false);
  auto* textItem = textObject->AddComponent<Item::Control::AD::ADTC>();
  textItem->text = qv::Ref<qv::Text>(textObject->AddComponent<qv::Text>());
  // The scene text is empty, so what is shown after activation is this ending alone.
  textItem->BehindEnder = "BPM";
  textObject->SetActive(true);
  EXPECT_EQ(textItem->text->text(), "BPM");
  // New items go to the end of the static list, so the one just activated is the last entry.
  EXPECT_EQ(Item::ItemManager::items.back().get(), textItem);
  EXPECT_NE(textItem->rectTransform(), nullptr);
}

}  // namespace
