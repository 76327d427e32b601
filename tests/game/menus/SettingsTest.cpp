/*
 * Tests the slider and switch controls alone, then the settings screen as a whole, down to what
 * reaches the stored preferences. The control tests build loose objects without a scene and read
 * back value, position and label. The screen tests first store a settings record, because the
 * screen takes its values from there when it opens, and then work the real scene by mouse, keys or
 * the manager's own methods. Edits gather in the manager's copy and reach the store when the
 * player leaves, so many cases compare the two before and after leaving.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalSettings.h"
#include "game/data/TouchTimePreference.h"
#include "game/menus/HugeSlider.h"
#include "game/menus/MapManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/SwitchButton.h"
#include "tests/game/menus/ScreenFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Settings::HugeSlider;
using QV::GameUI::Settings::SettingsManager;
using QV::GameUI::Settings::SliderMode;
using QV::GameUI::Settings::SwitchButton;
using QV::Global::GlobalSettings;

// Plain pointers to objects the engine owns; they hold until the engine is reset in TearDown.
struct LooseSlider {
  qv::Slider* slider = nullptr;
  HugeSlider* huge = nullptr;
  qv::Text* label = nullptr;
};

// A slider with its label, woken after its fields are set, as a scene does it.
LooseSlider MakeSlider(SliderMode mode, qv::Vector2 range) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("Slider");
  // The object sleeps while it is put together. Were it active, HugeSlider would wake as soon as
  // it was added, before it had a target, a label, a mode or a range.
  go->SetActive(false);
  LooseSlider s;
  s.slider = go->AddComponent<qv::Slider>();
  s.label = qv::GameObject::Create<qv::RectTransform>("Label", &go->transform())
                ->AddComponent<qv::Text>();
  s.huge = go->AddComponent<HugeSlider>();
  s.huge->target = s.slider;
  s.huge->numberText = s.label;
  s.huge->sliderMode = mode;
  s.huge->valueRange = range;
  go->SetActive(true);
  return s;
}

// Cases here may make many sliders, which stay alive side by side until this reset clears them.
class HugeSliderTest : public ::testing::Test {
protected:
  void TearDown() override { qv::Engine::Reset(); }
};

// The position is first spread over the range, then rounded as the mode asks, and the value is
// rounded along with the label. Offset at 0.45 gives -300 + 0.45 * 600 = -30. For DSP the range
// holds powers, and the size is 32 times two to the rounded power: 0.6 of {0, 5} is 3, and 32 * 8
// = 256.
TEST_F(HugeSliderTest, PositionGivesTheValueAndLabelOfItsMode) {
  struct Case {
    SliderMode mode;
    qv::Vector2 range;
    float position;
    float value;
    const char* label;
  } cases[] = {
      {SliderMode::Percent, {0, 1}, 0.125f, 0.12f, "12%"},  // 12.5 goes to the even 12
      {SliderMode::Percent, {0, 1}, 1, 1, "100%"},
      {SliderMode::Percent, {0.2f, 2}, 0.5f, 1.1f, "110%"},
      {SliderMode::Offset, {-300, 300}, 0.5f, 0, "+0ms"},
      {SliderMode::Offset, {-300, 300}, 0.45f, -30, "-30ms"},
      {SliderMode::DSP, {0, 5}, 0.6f, 256, "256X"},
      {SliderMode::DSP, {1, 6}, 0, 64, "64X"},
      {SliderMode::DSP, {1, 6}, 1, 2048, "2048X"},
      {SliderMode::DSP, {1, 6}, 0.55f, 512, "512X"},  // 3.75 rounds to the power 4
      {SliderMode::Int, {14, 56}, 0.5f, 35, "35"},
      {SliderMode::Int, {0, 1}, 0.5f, 0, "0"},  // 0.5 goes to the even 0
      {SliderMode::TwoPoints, {0.5f, 3}, 0.2f, 1, "1.00"},
      {SliderMode::TwoPoints, {0.5f, 3}, 0.31f, 1.28f, "1.28"},
  };
  for (const Case& c : cases) {
    LooseSlider s = MakeSlider(c.mode, c.range);
    // Moves the plain slider underneath, as a player's drag does, so the label is right only if
    // HugeSlider follows its target.
    s.slider->SetNormalizedValue(c.position);
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(s.huge->CurrentValue(), c.value, 1e-5f);
    EXPECT_EQ(s.label->text(), c.label);
  }
}

// The sign comes from the value before rounding: 0 is not negative and gets a plus, while -0.3 is
// negative, gets no plus, and rounds to a bare 0. A tie goes to the even number, so 12.5 reads
// +12. Label is called directly, so the slider's position plays no part.
TEST_F(HugeSliderTest, OffsetLabelsRoundToWholeMillisecondsWithTheirSign) {
  LooseSlider s = MakeSlider(SliderMode::Offset, {-300, 300});
  const std::pair<float, const char*> cases[] = {
      {12.4f, "+12ms"}, {-7.6f, "-8ms"},  {-0.3f, "0ms"},
      {0, "+0ms"},      {12.5f, "+12ms"}, {300, "+300ms"},
  };
  for (auto [value, label] : cases) EXPECT_EQ(s.huge->Label(value), label) << value;
}

// The inverse of the mapping above. For DSP, 256 is 32 * 2^3, and 3 lies at 0.6 of {0, 5}; for
// Offset, 30 is 330 of the 600 units above -300, which is 0.55.
TEST_F(HugeSliderTest, WritingAValuePutsTheSliderBackWhereThatValueSits) {
  struct Case {
    SliderMode mode;
    qv::Vector2 range;
    float value;
    float position;
  } cases[] = {
      {SliderMode::DSP, {0, 5}, 256, 0.6f},
      {SliderMode::DSP, {1, 6}, 64, 0},
      {SliderMode::DSP, {1, 6}, 0, 0},  // nothing stored yet: the small end, not NaN
      {SliderMode::Offset, {-300, 300}, 30, 0.55f},
      {SliderMode::Percent, {0, 1}, 1.7f, 1},  // outside the range: the nearest end
      {SliderMode::Percent, {0, 1}, -3, 0},
      {SliderMode::Int, {90, 270}, 180, 0.5f},
  };
  for (const Case& c : cases) {
    LooseSlider s = MakeSlider(c.mode, c.range);
    s.huge->SetCurrentValue(c.value);
    EXPECT_NEAR(s.slider->normalizedValue(), c.position, 1e-6f) << c.value;
  }
}

TEST_F(HugeSliderTest, ListenersAndTheLabelHearEveryMove) {
  LooseSlider s = MakeSlider(SliderMode::Percent, {0, 1});
  EXPECT_EQ(s.label->text(), "0%");  // written once when it wakes
  std::vector<float> heard;
  // Added after waking, so the first writing of the label is not among what is heard. Listeners
  // get the position from 0 to 1; each of the two moves below must be heard exactly once, whether
  // it came through HugeSlider or through the slider itself.
  s.huge->AddSlideListener([&](float p) { heard.push_back(p); });
  s.huge->SetCurrentValue(0.25f);
  s.slider->SetNormalizedValue(0.75f);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(s.label->text(), "75%");
}

TEST_F(HugeSliderTest, SwitchShowsTheStateItsFlagHeldThenFlips) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("Switch");
  go->SetActive(false);
  auto* face = go->AddComponent<qv::Image>();
  auto* button = go->AddComponent<qv::Button>();
  auto* bg = qv::GameObject::Create<qv::RectTransform>("Bg")->AddComponent<qv::Image>();
  auto* text = qv::GameObject::Create<qv::RectTransform>("Text")->AddComponent<qv::Text>();
  auto* sw = go->AddComponent<SwitchButton>();
  sw->button = button;
  sw->bg = bg;
  sw->buttonText = text;
  sw->buttonName = "Judge: ";
  go->SetActive(true);
  // The two colours trade places with the state: when on, the face has OnButton and the background
  // OnBackground; when off, the other way round.
  const qv::Color on = SwitchButton::OnButton, off = SwitchButton::OnBackground;

  EXPECT_TRUE(sw->CurrentState());  // a new switch reads as on
  button->onClick.Invoke();
  EXPECT_FALSE(sw->CurrentState());
  EXPECT_EQ(text->text(), "Judge: False");
  EXPECT_EQ(face->color(), off);
  EXPECT_EQ(bg->color(), on);
  button->onClick.Invoke();
  EXPECT_TRUE(sw->CurrentState());
  EXPECT_EQ(text->text(), "Judge: True");
  EXPECT_EQ(face->color(), on);
  EXPECT_EQ(bg->color(), off);
  // Sets the state outright instead of flipping it, and must redraw the label without a click.
  sw->SetCurrentState(false);
  EXPECT_FALSE(sw->CurrentState());
  EXPECT_EQ(text->text(), "Judge: False");
}

class SettingsScreen : public menus_test::ScreenFixture {
protected:
  void Store(const GlobalSettings& s) { ASSERT_TRUE(GlobalSettings::SetCurrentSettings(s).ok); }
  void OpenSettings() {
    // Back and Escape lead to the scene named here. It has to be set before the screen is used,
    // and the fixture has registered the name.
    SettingsManager::SetSceneToDo("Scenes/TestBackScene");
    Open(SceneTable::SettingsScene);
    // Each opening builds a new manager, so `m` is fetched again and pointers taken from an
    // earlier opening must not be used.
    m = SettingsManager::Instance();
    ASSERT_NE(m, nullptr);
  }
  // How far the page is scrolled, in canvas units: 0 at the top, growing as the page is dragged
  // up.
  float PanelHeight() const { return m->baseTransform->localPosition().y; }
  // A point of the panel away from any control, left of the rows and low
  // enough that a drag up stays clear of the title bar.
  qv::Vector2 Empty() const { return qv::Vector2(40, 60); }

  SettingsManager* m = nullptr;
};

// Tabs are numbered 0 audio, 1 gameplay, 2 others. The open tab's button cannot be pressed and
// takes OnBackground, while the other buttons take OnButton.
TEST_F(SettingsScreen, StoredTabTwoOpensOnTheOthersTabWithItsButtonAsleep) {
  GlobalSettings s;
  s.SetNowWhichSettings(2);
  Store(s);
  OpenSettings();
  EXPECT_FALSE(m->audioSettings->activeSelf());
  EXPECT_FALSE(m->gameplaySettings->activeSelf());
  EXPECT_TRUE(m->othersSettings->activeSelf());
  EXPECT_FALSE(m->toOthersSettings->interactable());
  EXPECT_TRUE(m->toAudioSettings->interactable());
  EXPECT_TRUE(m->toGameplaySettings->interactable());
  EXPECT_EQ(m->toOthersBg->color(), SwitchButton::OnBackground);
  EXPECT_EQ(m->toAudioBg->color(), SwitchButton::OnButton);

  Click(m->toGameplaySettings.get());
  EXPECT_TRUE(m->gameplaySettings->activeSelf());
  EXPECT_FALSE(m->othersSettings->activeSelf());
  EXPECT_FALSE(m->toGameplaySettings->interactable());
  // The manager's copy follows the tab at once.
  EXPECT_EQ(m->globalSettings.NowWhichSettings(), 1);
}

// The stored values are chosen to be finer than the labels: -12.4 shows as -12 and 0.125 as 12%.
// If opening the screen wrote its sliders back, the store would lose the difference, which the
// comparison of the raw text would show.
TEST_F(SettingsScreen, OpeningShowsTheStoredValuesAndWritesNothing) {
  GlobalSettings s;
  s.SetMusicOffset(-12.4f);
  s.SetDSPBufferSize(512);
  s.SetMainVolume(0.125f);
  Store(s);
  const std::string before = qv::PlayerPrefs::GetString(GlobalSettings::PrefsKey);
  OpenSettings();
  EXPECT_EQ(m->Offest->numberText->text(), "-12ms");
  EXPECT_EQ(m->dspBuffer->numberText->text(), "512X");
  EXPECT_EQ(m->mainVolume->numberText->text(), "12%");
  Frames(5);
  // The slider shows 12% but the store keeps what it had.
  EXPECT_EQ(qv::PlayerPrefs::GetString(GlobalSettings::PrefsKey), before);
}

TEST_F(SettingsScreen, BackStoresWhatThePlayerMovedAndReturns) {
  OpenSettings();
  // Dragged all the way left: 0%.
  qv::Slider* volume = m->musicVolume->target;
  const qv::Vector2 c = CentreOf(volume);
  // From the middle of the slider, 600 pixels left runs past its end, so the position is held at
  // 0.
  Drag(c, qv::Vector2(-600, 0));
  EXPECT_EQ(m->musicVolume->numberText->text(), "0%");
  m->Offest->SetCurrentValue(30);
  m->JudgeLine->SetCurrentValue(200.7f);
  EXPECT_EQ(GlobalSettings::CurrentSettings().MusicVolume(), 1.0f);  // not yet written

  Click(m->backButton.get());
  EXPECT_TRUE(WaitForScene("Scenes/TestBackScene"));
  const GlobalSettings stored = GlobalSettings::CurrentSettings();
  EXPECT_EQ(stored.MusicVolume(), 0.0f);
  // The value has been through a slider position (30 sits at 0.55 of the range) and back, so it is
  // compared with a tolerance.
  EXPECT_NEAR(stored.MusicOffset(), 30.0f, 1e-3f);
  EXPECT_EQ(stored.JudgeLine(), 201);  // Int mode rounds, the setting keeps the whole number
}

TEST_F(SettingsScreen, TouchTimeSwitchIsStoredUnderItsOwnKeyAndTheRecordKeepsItsMembers) {
  GlobalSettings s;
  s.SetNowWhichSettings(1);  // the gameplay tab, where the switch lives
  s.SetMusicOffset(12);
  Store(s);
  // Kept as it was before the screen opened, to show later that the switch leaves no trace in the
  // settings record. The comparison parses both texts, so the order of members does not matter.
  const std::string record = qv::PlayerPrefs::GetString(GlobalSettings::PrefsKey);
  OpenSettings();
  ASSERT_TRUE(m->touchTimeButton);
  EXPECT_TRUE(m->touchTimeButton->CurrentState()) << "the touch's moment unless chosen otherwise";
  Click(m->touchTimeButton->button.get());
  EXPECT_FALSE(m->touchTimeButton->CurrentState());
  EXPECT_EQ(m->touchTimeButton->buttonText->text(), "False");
  EXPECT_FALSE(qv::PlayerPrefs::HasKey(QV::Global::TouchTimePreference::Key))
      << "nothing written before leaving";

  Click(m->backButton.get());
  EXPECT_TRUE(WaitForScene("Scenes/TestBackScene"));
  // The fallback is 1, so reading 0 proves that the key was written.
  EXPECT_EQ(qv::PlayerPrefs::GetInt(QV::Global::TouchTimePreference::Key, 1), 0);
  EXPECT_FALSE(QV::Global::TouchTimePreference::Load());
  // The settings record has exactly the members and values it had.
  EXPECT_EQ(nlohmann::json::parse(qv::PlayerPrefs::GetString(GlobalSettings::PrefsKey)),
            nlohmann::json::parse(record));

  OpenSettings();
  EXPECT_FALSE(m->touchTimeButton->CurrentState()) << "shown as stored";
}

// The settings button of the map, as of every screen that has one, comes back
// to the screen it was pressed on, not to the one before it.
TEST_F(SettingsScreen, SettingsOpenedFromTheMapGoBackToTheMap) {
  // A return target left by another screen. If the map did not set its own before opening the
  // settings, Escape would lead to the chapter select.
  SettingsManager::SetSceneToDo(SceneTable::ChapterSelectScene);  // as the chapter select leaves it
  Open(SceneTable::MapScene);
  auto* map = QV::GameUI::Map::MapManager::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->settingButton);
  Click(map->settingButton.get());
  ASSERT_TRUE(WaitForScene(SceneTable::SettingsScene));
  Key(qv::KeyCode::Escape);
  EXPECT_TRUE(WaitForScene(SceneTable::MapScene));
}

// Escape must store the edits as the back button does, not just leave the screen.
TEST_F(SettingsScreen, EscapeIsTheBackControl) {
  OpenSettings();
  m->noteSpeed->SetCurrentValue(2.5f);
  Key(qv::KeyCode::Escape);
  EXPECT_TRUE(WaitForScene("Scenes/TestBackScene"));
  EXPECT_EQ(GlobalSettings::CurrentSettings().GlobalNoteSpeed(), 2.5f);
}

// The main volume goes straight to the screen's audio source. The music volume does not, so the
// source must still be at 0.3 after the second change.
TEST_F(SettingsScreen, MainVolumeIsHeardAtOnceMusicVolumeIsNot) {
  OpenSettings();
  ASSERT_TRUE(m->source);
  m->mainVolume->SetCurrentValue(0.3f);
  EXPECT_FLOAT_EQ(m->source->volume(), 0.3f);
  m->musicVolume->SetCurrentValue(0.8f);
  EXPECT_FLOAT_EQ(m->source->volume(), 0.3f);
}

TEST_F(SettingsScreen, DraggingOverEmptyPanelScrollsItAndOverAControlDoesNot) {
  OpenSettings();
  // 100 pixels of a 720-pixel screen are 150 units of the 1080-high canvas.
  Drag(Empty(), qv::Vector2(0, 100));
  EXPECT_NEAR(PanelHeight(), 150, 1e-3f);
  // 400 pixels ask for 600 more units, 750 in all, but the page ends at 600.
  Drag(Empty(), qv::Vector2(0, 400));  // stops at the bottom of the page
  EXPECT_NEAR(PanelHeight(), 600, 1e-3f);
  // Starts at height 510 and comes down to 60. The 450 pixels are 675 units, more than the 600 to
  // go, so this also ends against the stop at the top.
  Drag(Empty() + qv::Vector2(0, 450), qv::Vector2(0, -450));
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);
  Drag(Empty(), qv::Vector2(0, -40));  // and at the top
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);

  // Along a slider (up and sideways): the slider moves, the page does not.
  qv::Slider* volume = m->hitSoundVolume->target;
  const float before = volume->value();
  // The 60 pixels upward would scroll the page by 90 units if the drag were not left to the
  // slider.
  Drag(CentreOf(volume), qv::Vector2(-150, 60));
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);
  EXPECT_LT(volume->value(), before);
  // Nor over a button.
  Drag(CentreOf(m->toGameplaySettings.get()), qv::Vector2(0, 100));
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);
}

// What a player sees of a tab without scrolling: every row under the title
// bar and inside the screen, and no value label, at either end of its slider,
// running under the button beside it.
TEST_F(SettingsScreen, EveryRowFitsTheScreenAndNoValueRunsIntoItsButton) {
  // One wide screen and one nearly square one, since rows that fit the first may be too wide for
  // the second.
  const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}};
  auto openTab = [this](int tab) {
    if (tab == 0) m->ToAudioSettings();
    if (tab == 1) m->ToGameplaySettings();
    if (tab == 2) m->ToOthersSettings();
  };
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Set before opening, so the scene is laid out for this size from the start.
    qv::Screen::SetResolution(w, h);
    OpenSettings();
    auto screenRect = [](const qv::Transform& t) {
      return static_cast<const qv::RectTransform&>(t).GetScreenRect();
    };
    // The back button sits in the title bar, so its parent's rectangle is the bar. Screen y grows
    // upward, which makes this the bar's lower edge, and a row's top must not pass it.
    const float barBottom = screenRect(*m->backButton->transform().parent()).y;
    qv::GameObject* panels[] = {m->audioSettings.get(), m->gameplaySettings.get(),
                                m->othersSettings.get()};
    for (int tab = 0; tab < 3; ++tab) {
      openTab(tab);
      // One frame for the newly shown tab to be laid out before its rows are measured.
      Frames(1);
      const qv::Transform& panel = panels[tab]->transform();
      // An empty panel would pass the loop below without checking a single row.
      ASSERT_GT(panel.childCount(), 0);
      for (int i = 0; i < panel.childCount(); ++i) {
        const qv::Rect row = screenRect(*panel.GetChild(i));
        SCOPED_TRACE(panel.GetChild(i)->gameObject().name());
        EXPECT_GE(row.x, 0);
        EXPECT_LE(row.x + row.width, w);
        EXPECT_GE(row.y, 0);
        EXPECT_LE(row.y + row.height, barBottom);
      }
    }
    const qv::Ref<HugeSlider> sliders[] = {
        m->mainVolume, m->musicVolume, m->hitSoundVolume, m->uiSoundVolume, m->Offest,
        m->dspBuffer,  m->noteSpeed,   m->hitFxSize,      m->lighting,      m->Mask_,
        m->JudgeAngle, m->JudgeLine,   m->Test};
    for (const qv::Ref<HugeSlider>& slider : sliders) {
      const qv::Transform& row = *slider->transform().parent();
      SCOPED_TRACE(row.gameObject().name());
      // These rectangles are in pixels, while preferredWidth is in canvas units and needs `scale`.
      // At 1280x720 the 1080-high canvas gives 720 / 1080, so a text 90 units wide covers 60
      // pixels.
      const qv::Rect rowRect = screenRect(row);
      const qv::Rect labelRect = screenRect(slider->numberText->transform());
      // Canvas units to pixels, from the label's own box.
      const float scale =
          labelRect.width / static_cast<const qv::RectTransform&>(slider->numberText->transform())
                                .rect()
                                .width;
      // The widest text may be at either end, so both are tried.
      for (float end : {0.0f, 1.0f}) {
        slider->target->SetNormalizedValue(end);
        // Where the text itself ends, counted from the left edge of its box. The box's own right
        // edge would not do, since the text may be shorter or longer than the box.
        const float right = labelRect.x + slider->numberText->preferredWidth() * scale;
        SCOPED_TRACE(slider->numberText->text());
        // With a width of 0 the checks below would hold for a label that shows nothing.
        EXPECT_GT(slider->numberText->preferredWidth(), 0);
        EXPECT_LE(right, rowRect.x + rowRect.width);
        for (int c = 0; c < row.childCount(); ++c)
          if (row.GetChild(c)->gameObject().GetComponent<qv::Button>())
            EXPECT_LE(right, screenRect(*row.GetChild(c)).x) << "under the row's button";
      }
    }
  }
}

TEST_F(SettingsScreen, ChangingTabsShowsTheNewTabFromItsTop) {
  OpenSettings();
  Drag(Empty(), qv::Vector2(0, 100));
  // Without a page that is really scrolled, finding it at 0 afterwards would prove nothing.
  ASSERT_GT(PanelHeight(), 0);
  Click(m->toGameplaySettings.get());
  EXPECT_TRUE(m->gameplaySettings->activeSelf());
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);
}

TEST_F(SettingsScreen, IdleAndScrollingFramesAllocateNothing) {
  OpenSettings();
  // Lets the opening settle, so that work done once on the first frames is not counted.
  Frames(30);
  long long before = qv::testing::HeapAllocations();
  Frames(120);
  EXPECT_EQ(qv::testing::HeapAllocations() - before, 0);
  // A drag over the empty page: the scroll works on what it already has.
  for (int i = 0; i <= 20; ++i)
    input.MouseButton(loop.virtualTime() + (i + 0.5) * loop.delta(), 0, true, Empty().x,
                      Empty().y + 5.0f * i);
  // The drag's events are all queued before the count starts, one to a frame and 5 pixels apart,
  // so queuing them is not measured. These two frames take the press and the start of the drag;
  // the 18 counted ones are plain scrolling.
  Frames(2);
  before = qv::testing::HeapAllocations();
  Frames(18);
  EXPECT_EQ(qv::testing::HeapAllocations() - before, 0);
  // Shows that the counted frames did scroll and were not just idle.
  EXPECT_GT(PanelHeight(), 0);
}

TEST_F(SettingsScreen, TheMouseWheelScrollsThePageToo) {
  OpenSettings();
  // The pointer is put over the page before the wheel turns.
  input.MousePosition(Next(), Empty().x, Empty().y);
  input.Scroll(Next(), -2);
  Frames(2);
  // A negative turn moves down the page, one WheelStep for each unit. The turn of 10 below asks
  // for more than the way back and stops at 0.
  EXPECT_NEAR(PanelHeight(), 2 * SettingsManager::WheelStep, 1e-3f);
  input.Scroll(Next(), 10);
  Frames(2);
  EXPECT_NEAR(PanelHeight(), 0, 1e-3f);
}

TEST_F(SettingsScreen, NameEditedOnTheCardIsStoredOnLeaving) {
  GlobalSettings s;
  s.SetNowWhichSettings(2);
  Store(s);
  OpenSettings();
  EXPECT_EQ(m->playerNameText->text(), "Player");
  // Opens the field with the present name in it; the frame after lets it come up before text is
  // sent.
  m->SetNameStart();
  Frames(1);
  ASSERT_TRUE(m->playerNameInput->gameObject().activeSelf());
  EXPECT_EQ(m->playerNameInput->text(), "Player");
  // Six backspaces remove the six letters of "Player", and the line break ends the edit. The card
  // changes at once, the store not until Back.
  input.Text(Next(), std::string(6, '\b') + "Mira\n");
  Frames(2);
  EXPECT_EQ(m->playerNameText->text(), "Mira");
  EXPECT_FALSE(m->playerNameInput->gameObject().activeSelf());
  EXPECT_EQ(GlobalSettings::CurrentSettings().PlayerName(), "Player");

  // A cleared field keeps the name the card had.
  m->SetNameStart();
  Frames(1);
  input.Text(Next(), std::string(4, '\b') + "\n");
  Frames(2);
  EXPECT_EQ(m->playerNameText->text(), "Mira");

  m->Back();
  Frames(2);
  EXPECT_EQ(GlobalSettings::CurrentSettings().PlayerName(), "Mira");
}

// While the name is being edited, Escape belongs to the field: it drops the edit and must not act
// as the back control. Typed text is added at the end, which is why the field reads "PlayerZed"
// before it.
TEST_F(SettingsScreen, EscapeInTheNameFieldPutsTheNameBackAndStaysOnTheScreen) {
  GlobalSettings s;
  s.SetNowWhichSettings(2);
  Store(s);
  OpenSettings();
  m->SetNameStart();
  Frames(1);
  input.Text(Next(), "Zed");
  Frames(2);
  ASSERT_EQ(m->playerNameInput->text(), "PlayerZed");
  Key(qv::KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(m->playerNameInput->gameObject().activeSelf());
  EXPECT_EQ(m->playerNameText->text(), "Player");
  // The dropped text must not have reached the copy that would be stored on leaving.
  EXPECT_EQ(m->globalSettings.PlayerName(), "Player");
  EXPECT_EQ(ActiveScene(), SceneTable::SettingsScene);
}

TEST_F(SettingsScreen, BufferButtonResetsTheOutputToTheChosenSize) {
  OpenSettings();
  m->dspBuffer->SetCurrentValue(1024);
  EXPECT_EQ(m->dspBuffer->numberText->text(), "1024X");
  // Takes the size from the slider, 32 * 2^5 = 1024 here, and gives it both to the running audio
  // output and to the manager's copy.
  m->ChangeDSPBuffer();
  EXPECT_EQ(qv::AudioSettings::GetConfiguration().dspBufferSize, 1024);
  EXPECT_EQ(m->globalSettings.DSPBufferSize(), 1024);
}

TEST_F(SettingsScreen, CalibrateStoresTheCopyAndOpensTheOffsetScreen) {
  OpenSettings();
  m->Mask_->SetCurrentValue(0.4f);
  // Leaving for calibration has to store the edits as Back does. The offset screen writes its
  // result into the same stored record, and the settings screen reads that record when it opens
  // again, so an edit held only in the copy would be lost.
  m->IntoOffset();
  EXPECT_NEAR(GlobalSettings::CurrentSettings().Mask(), 0.4f, 1e-6f);
  EXPECT_TRUE(WaitForScene(SceneTable::OffsetScene));
}

}  // namespace
