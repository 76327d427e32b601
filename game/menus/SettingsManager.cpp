/*
 * Edits one working copy of the settings through sliders, a name field and tabs. OnAwake loads the
 * copy, fills the widgets and only then attaches the callbacks; from there each slider change goes
 * into globalSettings, not into the stored record. SaveSettings writes the copy out, and Back and
 * IntoOffset reach it through Leave before the scene changes. Update handles Escape and then runs
 * Scroll, which ignores fingers that came down on a control.
 */
#include "game/menus/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "game/data/TouchTimePreference.h"
#include "game/menus/TransitionManager.h"

namespace QV::GameUI::Settings {
namespace {

// Toward zero, kept inside the 32-bit range (a slider's ends are finite, but a
// hand-edited settings file need not be).
int32_t Truncate(float v) {
  // NaN is caught first because std::clamp would pass it through, and casting it to an integer is
  // undefined. The upper bound is the largest float below 2^31, since 2147483648 does not fit an
  // int32_t. So 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483520.
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0f, 2147483520.0f));
}

void Fill(const qv::Ref<HugeSlider>& slider, float value) {
  if (slider) slider->SetCurrentValue(value);
}

// A slider that is not set gets no listener, so the callbacks below can use theirs without a null
// check.
template <class M>
void Listen(const qv::Ref<HugeSlider>& slider, SettingsManager* self, M method) {
  if (slider) slider->AddSlideListener(qv::Callback<float>(self, method));
}

// The selected tab swaps the two colours between button and background, and its button stops
// taking clicks while its panel is open. Without a target graphic, the button's own Image is
// coloured instead.
void Tint(qv::Button* button, qv::Image* bg, bool selected) {
  const qv::Color& on = SwitchButton::OnButton;
  const qv::Color& off = SwitchButton::OnBackground;
  if (button) {
    if (qv::Graphic* g =
            button->targetGraphic() ? button->targetGraphic() : button->GetComponent<qv::Image>())
      g->SetColor(selected ? on : off);
    button->SetInteractable(!selected);
  }
  if (bg) bg->SetColor(selected ? off : on);
}

}  // namespace

void SettingsManager::OnAwake() {
  globalSettings = QV::Global::GlobalSettings::CurrentSettings();
  InitToggle();
  if (playerNameInput) playerNameInput->SetTextWithoutNotify(globalSettings.PlayerName());
  // The name on the card is the stored one until the player edits it.
  if (playerNameText) playerNameText->SetText(globalSettings.PlayerName());

  // Filled before any callback below exists, so opening the screen writes
  // nothing back; each slider's own label still follows.
  Fill(mainVolume, globalSettings.MainVolume());
  Fill(musicVolume, globalSettings.MusicVolume());
  Fill(hitSoundVolume, globalSettings.HitSoundVolume());
  Fill(uiSoundVolume, globalSettings.UISoundVolume());
  Fill(noteSpeed, globalSettings.GlobalNoteSpeed());
  Fill(hitFxSize, globalSettings.HitFxSize());
  Fill(lighting, globalSettings.Lighting());
  Fill(Test, globalSettings.IsTest());
  Fill(Offest, globalSettings.MusicOffset());
  if (playerNameInput) playerNameInput->onEndEdit.Add(this, &SettingsManager::OnNameEdited);
  Fill(Test, globalSettings.IsTest());
  Fill(Mask_, globalSettings.Mask());
  Fill(JudgeAngle, static_cast<float>(globalSettings.JudgeAngle()));
  Fill(JudgeLine, static_cast<float>(globalSettings.JudgeLine()));
  // Nothing stored yet means the audio system's own size, which is what the player hears now.
  const int32_t dsp = globalSettings.DSPBufferSize() > 0
                          ? globalSettings.DSPBufferSize()
                          : qv::AudioSettings::GetConfiguration().dspBufferSize;
  // Shows the size without storing it, since OnDspBuffer is not attached yet. With 0 stored and
  // 512 in use, the slider is given 512 while globalSettings keeps 0, so ChangeDSPBuffer still
  // sees no choice until the slider is moved.
  Fill(dspBuffer, static_cast<float>(dsp));
  if (touchTimeButton) touchTimeButton->SetCurrentState(QV::Global::TouchTimePreference::Load());

  Listen(mainVolume, this, &SettingsManager::OnMainVolume);
  Listen(musicVolume, this, &SettingsManager::OnMusicVolume);
  Listen(hitSoundVolume, this, &SettingsManager::OnHitSoundVolume);
  Listen(uiSoundVolume, this, &SettingsManager::OnUISoundVolume);
  Listen(noteSpeed, this, &SettingsManager::OnNoteSpeed);
  Listen(hitFxSize, this, &SettingsManager::OnHitFxSize);
  Listen(lighting, this, &SettingsManager::OnLighting);
  Listen(Offest, this, &SettingsManager::OnOffset);
  Listen(Mask_, this, &SettingsManager::OnMask);
  Listen(Test, this, &SettingsManager::OnTest);
  Listen(JudgeAngle, this, &SettingsManager::OnJudgeAngle);
  Listen(JudgeLine, this, &SettingsManager::OnJudgeLine);
  Listen(dspBuffer, this, &SettingsManager::OnDspBuffer);

  if (backButton) backButton->onClick.Add(this, &SettingsManager::Back);
  if (toAudioSettings) toAudioSettings->onClick.Add(this, &SettingsManager::ToAudioSettings);
  if (toGameplaySettings)
    toGameplaySettings->onClick.Add(this, &SettingsManager::ToGameplaySettings);
  if (toOthersSettings) toOthersSettings->onClick.Add(this, &SettingsManager::ToOthersSettings);
}

void SettingsManager::Start() {
  if (!source || !source->clip()) return;
  // Uses the copy OnAwake loaded, and sets the volume before Play so the music does not start at
  // another level.
  source->SetVolume(globalSettings.MainVolume());
  if (!source->isPlaying()) source->Play();
}

// Reads the slider rather than the argument, as the callbacks below do. This one also acts at
// once, so the player hears the new volume while dragging.
void SettingsManager::OnMainVolume(float) {
  globalSettings.SetMainVolume(mainVolume->CurrentValue());
  if (source) source->SetVolume(globalSettings.MainVolume());
}
void SettingsManager::OnMusicVolume(float) {
  globalSettings.SetMusicVolume(musicVolume->CurrentValue());
}
void SettingsManager::OnHitSoundVolume(float) {
  globalSettings.SetHitSoundVolume(hitSoundVolume->CurrentValue());
}
void SettingsManager::OnUISoundVolume(float) {
  globalSettings.SetUISoundVolume(uiSoundVolume->CurrentValue());
}
void SettingsManager::OnNoteSpeed(float) {
  globalSettings.SetGlobalNoteSpeed(noteSpeed->CurrentValue());
}
void SettingsManager::OnHitFxSize(float) { globalSettings.SetHitFxSize(hitFxSize->CurrentValue()); }
void SettingsManager::OnLighting(float) { globalSettings.SetLighting(lighting->CurrentValue()); }
void SettingsManager::OnOffset(float) { globalSettings.SetMusicOffset(Offest->CurrentValue()); }
void SettingsManager::OnMask(float) { globalSettings.SetMask(Mask_->CurrentValue()); }
void SettingsManager::OnTest(float) {
  // Keeps the low 8 bits of the truncated value: 1.7 becomes 1, 256 becomes 0 and -1 becomes 255.
  globalSettings.SetIsTest(static_cast<uint8_t>(Truncate(Test->CurrentValue()) & 0xFF));
}
void SettingsManager::OnJudgeAngle(float) {
  globalSettings.SetJudgeAngle(Truncate(JudgeAngle->CurrentValue()));
}
void SettingsManager::OnJudgeLine(float) {
  globalSettings.SetJudgeLine(Truncate(JudgeLine->CurrentValue()));
}
void SettingsManager::OnDspBuffer(float) {
  globalSettings.SetDSPBufferSize(Truncate(dspBuffer->CurrentValue()));
}

void SettingsManager::OnNameEdited(const std::string& text) { StoreName(text); }

// A cleared field would leave a blank player card; the old name stays instead.
void SettingsManager::StoreName(const std::string& text) {
  // Refuses an empty text or one made wholly of spaces, tabs and full-width spaces. Any other name
  // is stored as typed, outer spaces included.
  if (text.find_first_not_of(" \t\u3000") == std::string::npos) return;
  globalSettings.SetPlayerName(text);
}

void SettingsManager::SaveSettings() {
  // A failed write is only logged, and the touch timing choice is still tried after it, so leaving
  // the screen goes on either way.
  qv::IoResult r = QV::Global::GlobalSettings::SetCurrentSettings(globalSettings);
  if (!r) qv::Debug::LogError("Settings were kept for this run but not written: " + r.error);
  // Its own key beside the settings record, which keeps exactly its members.
  if (!touchTimeButton) return;
  r = QV::Global::TouchTimePreference::Store(touchTimeButton->CurrentState());
  if (!r)
    qv::Debug::LogError("The touch timing choice was kept for this run but not written: " +
                        r.error);
}

void SettingsManager::Leave(const std::string& scene) {
  // A second press while the fade runs would queue a second scene change.
  if (leaving_) return;
  leaving_ = true;
  // Saving comes before DoScene because, without a live TransitionManager, DoScene loads the next
  // scene at once.
  SaveSettings();
  Global::TransitionManager::DoScene(scene, Global::SceneTable::Black);
}

void SettingsManager::Back() { Leave(SceneToDo()); }

void SettingsManager::IntoOffset() { Leave(Global::SceneTable::OffsetScene); }

void SettingsManager::SetNameStart() {
  if (!playerNameInput) return;
  playerNameInput->gameObject().SetActive(true);
  playerNameInput->SetTextWithoutNotify(globalSettings.PlayerName());
  playerNameInput->ActivateInputField();
}

void SettingsManager::SetNameEnd() {
  if (!playerNameInput) return;
  // The name is stored first and the label then takes the stored one, not the typed text, so a
  // field left blank keeps the old name on the card.
  StoreName(playerNameInput->text());
  if (playerNameText) playerNameText->SetText(globalSettings.PlayerName());
  playerNameInput->gameObject().SetActive(false);
}

void SettingsManager::ChangeDSPBuffer() {
  // Starting from the current configuration changes the buffer size alone. The size comes from the
  // edited copy, so it can be applied before anything is saved.
  qv::AudioConfiguration config = qv::AudioSettings::GetConfiguration();
  const int32_t size = globalSettings.DSPBufferSize();
  qv::Debug::Log("Set DSP Buffer to " + std::to_string(size));
  // 0 means none was chosen: the output keeps the size it has.
  if (size <= 0) return;
  config.dspBufferSize = size;
  if (!qv::AudioSettings::Reset(config))
    qv::Debug::LogWarning("The audio output refused a buffer of " + std::to_string(size));
  // Our output keeps playing sources through a reset; start the screen's
  // sound again only if it did stop.
  if (source && source->clip() && !source->isPlaying())
    source->PlayScheduled(qv::AudioSettings::dspTime());
}

void SettingsManager::InitToggle() {
  const int32_t tab = globalSettings.NowWhichSettings();
  // A stored tab outside 0 to 2 selects nothing, and the panels stay as the scene set them up.
  if (tab >= 0 && tab <= 2) SelectTab(tab);
}

void SettingsManager::SelectTab(int32_t tab) {
  Tint(toAudioSettings.get(), toAudioBg.get(), tab == 0);
  Tint(toGameplaySettings.get(), toGameplayBg.get(), tab == 1);
  Tint(toOthersSettings.get(), toOthersBg.get(), tab == 2);
  if (audioSettings) audioSettings->SetActive(tab == 0);
  if (gameplaySettings) gameplaySettings->SetActive(tab == 1);
  if (othersSettings) othersSettings->SetActive(tab == 2);
  // A new tab starts at its top, not wherever the last one was scrolled to.
  if (baseTransform) baseTransform->SetLocalPosition(qv::Vector3(0, ScrollMin, 0));
  // Kept in the copy like any other setting, so once it is saved InitToggle opens the same tab
  // next time.
  globalSettings.SetNowWhichSettings(tab);
}

bool SettingsManager::OnControl(int fingerId) const {
  for (int i = 0; i < onControlCount_; ++i)
    if (onControl_[static_cast<size_t>(i)] == fingerId) return true;
  return false;
}

void SettingsManager::TrackControlTouches() {
  // Forget fingers that are gone, then note the ones that came down on a control.
  int kept = 0;
  // Compacts the list in place; kept never passes i, so no id is overwritten before it is read.
  // With 4, 7 and 9 listed and 7 lifted, the list becomes 4, 9 and the count 2.
  for (int i = 0; i < onControlCount_; ++i) {
    const int id = onControl_[static_cast<size_t>(i)];
    for (int t = 0; t < qv::Input::touchCount(); ++t) {
      const qv::Touch touch = qv::Input::GetTouch(t);
      if (touch.fingerId == id && touch.phase != qv::TouchPhase::Ended &&
          touch.phase != qv::TouchPhase::Canceled) {
        onControl_[static_cast<size_t>(kept++)] = id;
        break;
      }
    }
  }
  onControlCount_ = kept;
  // Only a finger in its Began phase can join, so one that slides onto a control later is not
  // listed. The count check keeps the write inside the array, and OnControl keeps an id from being
  // listed twice.
  for (int t = 0; t < qv::Input::touchCount(); ++t) {
    const qv::Touch touch = qv::Input::GetTouch(t);
    if (touch.phase == qv::TouchPhase::Began && onControlCount_ < qv::Input::kMaxTouches &&
        qv::EventSystem::PointerOverInterface(touch.fingerId) && !OnControl(touch.fingerId))
      onControl_[static_cast<size_t>(onControlCount_++)] = touch.fingerId;
  }
}

void SettingsManager::Scroll() {
  if (!baseTransform) return;
  TrackControlTouches();
  const int count = qv::Input::touchCount();
  float d = 0;
  if (count > 0 && !qv::EventSystem::PointerOverInterface()) {
    // The finger that moved furthest up or down leads; the first one wins a tie.
    int lead = 0;
    // Starting below zero lets the first finger lead even when none moved. With movements of 3, -8
    // and 8 the second finger leads.
    float most = -1;
    for (int i = 0; i < count; ++i) {
      const float dy = std::fabs(qv::Input::GetTouch(i).deltaPosition.y);
      if (dy > most) {
        most = dy;
        lead = i;
      }
    }
    // A movement of 0.1 pixels or less is ignored. Pixels become canvas units, so a drag covers
    // the same share of any screen: 20 pixels at a height of 2160 give 20 * 1080 / 2160 = 10
    // units.
    const qv::Touch t = qv::Input::GetTouch(lead);
    if (!qv::EventSystem::PointerOverInterface(t.fingerId) && !OnControl(t.fingerId) &&
        std::fabs(t.deltaPosition.y) > 0.1f)
      d = t.deltaPosition.y * ReferenceHeight /
          static_cast<float>(std::max(1, qv::Screen::height()));
  }
  qv::Vector3 p = baseTransform->localPosition();
  // A drag may overshoot here, and the check at the end of this method pulls it back: from 590, a
  // drag of 30 gives 620, which is then set to 600.
  if (d != 0 && p.y >= ScrollMin && p.y <= ScrollMax) {
    p.y += d;
    baseTransform->SetLocalPosition(p);
  }
  // Rolling the wheel away shows what lies above, as on any page.
  const float wheel = qv::Input::mouseScrollDelta().y;
  // The wheel counts only while no finger is down. From 100, a delta of 1 gives 20, and a delta of
  // 2 gives -60, clamped to 0.
  if (wheel != 0 && count == 0) {
    p.y = std::clamp(p.y - wheel * WheelStep, ScrollMin, ScrollMax);
    baseTransform->SetLocalPosition(p);
  }
  if (p.y < ScrollMin)
    baseTransform->SetLocalPosition(qv::Vector3(0, ScrollMin, 0));
  else if (p.y > ScrollMax)
    baseTransform->SetLocalPosition(qv::Vector3(0, ScrollMax, 0));
}

void SettingsManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) {
    // Escape first leaves the name field, dropping what was typed, and only then the screen.
    if (playerNameInput && playerNameInput->isFocused()) {
      // The text is put back before the field closes, so a read on closing finds the stored name,
      // not the abandoned one.
      playerNameInput->SetTextWithoutNotify(globalSettings.PlayerName());
      playerNameInput->DeactivateInputField();
    } else {
      Back();
    }
  }
  Scroll();
}

}  // namespace QV::GameUI::Settings
