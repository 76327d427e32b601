// The settings screen: a title bar with the three tabs, and below it one
// scrolling panel per tab, a row per setting. Ranges are the ones a player
// can use: volumes in percent, the offset to +-300 ms, the output buffer from
// 64 to 2048 samples.
#include <string>

#include "content/scenes/MenuUi.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/ui/InputField.h"
#include "game/menus/HugeSlider.h"
#include "game/menus/SceneTable.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/SwitchButton.h"

namespace qv::content {
namespace {

using namespace menu;
using QV::GameUI::Settings::HugeSlider;
using QV::GameUI::Settings::SettingsManager;
using QV::GameUI::Settings::SliderMode;
using QV::GameUI::Settings::SwitchButton;

constexpr float BarHeight = 170;
constexpr float ColumnWidth = 1300;
// Eight rows (the gameplay tab) fit under the bar on a 1080-unit-high canvas.
constexpr float RowTop = 24;
constexpr float RowHeight = 98;
constexpr float RowStep = 110;

GameObject* Row(GameObject* tab, int index, const std::string& caption) {
  GameObject* row = Ui("Row " + caption, tab, Vector2(0.5f, 1), Vector2(0.5f, 1), Vector2(0.5f, 1),
                       Vector2(0, -RowTop - index * RowStep), Vector2(ColumnWidth, RowHeight));
  Panel(row, Palette::Row);
  GameObject* cap = Ui("Caption", row, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f),
                       Vector2(32, 0), Vector2(420, 0));
  Label(cap, caption, 36, TextAnchor::MiddleLeft);
  return row;
}

// A row with a slider and its value; `button` leaves room at the right for one,
// wide enough that "-300ms" ends before it.
HugeSlider* SliderRow(GameObject* tab, int index, const std::string& caption, SliderMode mode,
                      Vector2 range, bool button = false) {
  GameObject* row = Row(tab, index, caption);
  const float sliderWidth = button ? 360 : 600;
  Slider* slider = MakeSlider(row, Vector2(0, 0.5f), Vector2(470, 0), Vector2(sliderWidth, 56));
  GameObject* value = Ui("Value", row, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f),
                         Vector2(470 + sliderWidth + 44, 0), Vector2(170, 0));
  Text* number = Label(value, "", 38, TextAnchor::MiddleLeft, Palette::Accent);
  auto* huge = slider->gameObject().AddComponent<HugeSlider>();
  huge->target = slider;
  huge->numberText = number;
  huge->sliderMode = mode;
  huge->valueRange = range;
  return huge;
}

GameObject* RowOf(HugeSlider* slider) { return &slider->transform().parent()->gameObject(); }

Button* RowButton(GameObject* row, const std::string& caption) {
  return MakeButton(row, caption, Vector2(1, 0.5f), Vector2(-20, 0), Vector2(230, 80), caption, 30);
}

SwitchButton* SwitchRow(GameObject* tab, int index, const std::string& caption,
                        const std::string& prefix) {
  GameObject* row = Row(tab, index, caption);
  GameObject* bgObject =
      At("Switch Background", row, Vector2(0, 0.5f), Vector2(464, 0), Vector2(372, 88));
  auto* bg = Panel(bgObject, SwitchButton::OnButton, "UI/Button");
  Button* button = MakeButton(row, "Switch", Vector2(0, 0.5f), Vector2(470, 0), Vector2(360, 76),
                              "", 30, SwitchButton::OnBackground);
  Text* label = Label(&button->gameObject(), "", 30, TextAnchor::MiddleCenter);
  auto* sw = button->gameObject().AddComponent<SwitchButton>();
  sw->button = button;
  sw->bg = bg;
  sw->buttonText = label;
  sw->buttonName = prefix;
  // A new switch shows its off look until the first press turns it on.
  sw->SetCurrentState(false);
  return sw;
}

GameObject* Tab(GameObject* panel, const std::string& name) { return Fill(name, panel); }

void Build() {
  Screen screen = MakeScreen("Settings");
  GameObject* canvas = screen.canvas;

  GameObject* managerObject = GameObject::Create("SettingsManager");
  auto* m = managerObject->AddComponent<SettingsManager>();
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->SetClip(Resources::Load<AudioClip>("Music/System/Title"));
  music->SetLoop(true);
  m->source = music;

  // The scrolling part sits under the bar: drawn first, so the bar covers what scrolls up.
  GameObject* area = Ui("Scroll Area", canvas, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 1),
                        Vector2(0, -BarHeight), Vector2(0, -BarHeight));
  GameObject* panel = Fill("Panel", area);
  m->baseTransform = &panel->transform();

  GameObject* audio = Tab(panel, "Audio");
  m->mainVolume = SliderRow(audio, 0, "Main volume", SliderMode::Percent, Vector2(0, 1));
  m->musicVolume = SliderRow(audio, 1, "Music volume", SliderMode::Percent, Vector2(0, 1));
  m->hitSoundVolume = SliderRow(audio, 2, "Hit sounds", SliderMode::Percent, Vector2(0, 1));
  m->uiSoundVolume = SliderRow(audio, 3, "Menu sounds", SliderMode::Percent, Vector2(0, 1));
  m->Offest = SliderRow(audio, 4, "Music offset", SliderMode::Offset, Vector2(-300, 300), true);
  RowButton(RowOf(m->Offest), "Calibrate")->onClick.Add(m, &SettingsManager::IntoOffset);
  m->dspBuffer = SliderRow(audio, 5, "Audio buffer", SliderMode::DSP, Vector2(1, 6), true);
  RowButton(RowOf(m->dspBuffer), "Apply")->onClick.Add(m, &SettingsManager::ChangeDSPBuffer);
  m->audioSettings = audio;

  GameObject* gameplay = Tab(panel, "Gameplay");
  m->noteSpeed = SliderRow(gameplay, 0, "Note speed", SliderMode::TwoPoints, Vector2(0.5f, 3));
  m->hitFxSize = SliderRow(gameplay, 1, "Hit effect size", SliderMode::Percent, Vector2(0.2f, 2));
  m->lighting = SliderRow(gameplay, 2, "Background light", SliderMode::Percent, Vector2(0, 1));
  m->Mask_ = SliderRow(gameplay, 3, "Start area", SliderMode::Percent, Vector2(0, 1));
  m->JudgeAngle = SliderRow(gameplay, 4, "Judge angle", SliderMode::Int, Vector2(14, 56));
  m->JudgeLine = SliderRow(gameplay, 5, "Judge line", SliderMode::Int, Vector2(90, 270));
  m->Test = SliderRow(gameplay, 6, "Test mode (0 off, 1 on)", SliderMode::Int, Vector2(0, 1));
  // On: each tap counts from the moment the finger landed; off: from the frame that saw it.
  m->touchTimeButton = SwitchRow(gameplay, 7, "Judge at touch time", "");
  m->gameplaySettings = gameplay;

  GameObject* others = Tab(panel, "Others");
  GameObject* nameRow = Row(others, 0, "Player name");
  GameObject* nameBox = At("Name", nameRow, Vector2(0, 0.5f), Vector2(470, 0), Vector2(560, 80));
  Panel(nameBox, Color(1, 1, 1, 0.08f));
  GameObject* nameLabel = Fill("Label", nameBox, Vector2(20, 0));
  m->playerNameText = Label(nameLabel, "", 38, TextAnchor::MiddleLeft);
  RowButton(nameRow, "Edit")->onClick.Add(m, &SettingsManager::SetNameStart);
  m->fullScreenJudgeButton = SwitchRow(others, 1, "Full-screen judging", "Preview: ");
  m->onDemandJudgmentButton = SwitchRow(others, 2, "Judge on demand", "Preview: ");
  m->cameraResuxButton = SwitchRow(others, 3, "Camera motion", "Preview: ");
  GameObject* note = Row(others, 4, "");
  GameObject* noteText = Fill("Note", note, Vector2(32, 0));
  Label(noteText, "The three switches above are previews and do not change a play yet.", 28,
        TextAnchor::MiddleLeft, Palette::Soft);
  GameObject* saveRow = Row(others, 5, "Keep changes now");
  RowButton(saveRow, "Save")->onClick.Add(m, &SettingsManager::SaveSettings);
  m->othersSettings = others;

  // The name field opens over the name box; it is drawn last so nothing covers it.
  GameObject* input =
      At("Name Input", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(900, 140));
  auto* inputFace = input->AddComponent<Image>();
  inputFace->SetColor(Color(0.14f, 0.17f, 0.33f, 1));
  Panel(Ui("Underline", input, Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 0), Vector2(0, 0),
           Vector2(0, 6)),
        Palette::Accent);
  GameObject* hint = Ui("Hint", input, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 0),
                        Vector2(0, 0), Vector2(0, 56));
  Panel(hint, Color(0.14f, 0.17f, 0.33f, 1));
  Label(hint, "Type a name, then Enter", 30, TextAnchor::MiddleCenter, Palette::Soft);
  GameObject* inputTextObject = Fill("Text", input, Vector2(36, 0));
  Text* inputText = Label(inputTextObject, "", 48, TextAnchor::MiddleLeft);
  auto* field = input->AddComponent<InputField>();
  field->SetTextComponent(inputText);
  field->SetTargetGraphic(inputFace);
  field->SetCharacterLimit(16);
  field->onEndEdit.Add([m](const std::string&) { m->SetNameEnd(); });
  input->SetActive(false);
  m->playerNameInput = field;

  // The bar last of the panel's neighbours, so the rows scroll under it.
  TitleBar title = MakeTitleBar(canvas, "Settings", BarHeight);
  m->backButton = title.back;
  GameObject* bar = title.bar;
  const char* tabNames[] = {"Audio", "Gameplay", "Others"};
  Button* tabs[3];
  Image* tabBgs[3];
  for (int i = 0; i < 3; ++i) {
    const Vector2 at(-40 - (2 - i) * 260.0f, 12);
    // The tab's background is the bar beneath it, so the two colours of a tab never mix.
    GameObject* bgObject = At(std::string(tabNames[i]) + " Tab Background", bar, Vector2(1, 0.5f),
                              at + Vector2(0, -62), Vector2(240, 12));
    tabBgs[i] = Panel(bgObject, SwitchButton::OnButton, "UI/SliderTrack");
    tabs[i] = MakeButton(bar, std::string(tabNames[i]) + " Tab", Vector2(1, 0.5f), at,
                         Vector2(240, 90), tabNames[i], 36, SwitchButton::OnBackground);
    // The chosen tab cannot be pressed, but keeps its colour rather than greying out.
    qv::ColorBlock colors = tabs[i]->colors();
    colors.disabledColor = Color(1, 1, 1, 1);
    tabs[i]->SetColors(colors);
  }
  m->toAudioSettings = tabs[0];
  m->toGameplaySettings = tabs[1];
  m->toOthersSettings = tabs[2];
  m->toAudioBg = tabBgs[0];
  m->toGameplayBg = tabBgs[1];
  m->toOthersBg = tabBgs[2];
}

const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::SettingsScene, Build);
  return true;
}();

}  // namespace
}  // namespace qv::content
