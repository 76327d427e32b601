#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalSettings.h"
#include "game/menus/HugeSlider.h"
#include "game/menus/MonoSingleton.h"
#include "game/menus/SwitchButton.h"

namespace QV::GameUI::Settings {

// The settings screen. It edits one copy of the settings and writes it back
// only when the player leaves, saves or goes to the offset screen, so
// dragging a slider back and forth never touches the stored file.
class SettingsManager : public QV::Utils::Singleton::MonoSingleton<SettingsManager> {
public:
  // The panel scrolls between these local heights, in 1080-high canvas units.
  static constexpr float ScrollMin = 0.0f;
  static constexpr float ScrollMax = 600.0f;
  static constexpr float ReferenceHeight = 1080.0f;
  // Canvas units one notch of the mouse wheel scrolls.
  static constexpr float WheelStep = 80.0f;

  qv::Ref<qv::AudioSource> source;
  qv::Ref<qv::Transform> baseTransform;
  qv::Ref<qv::Button> backButton, toAudioSettings, toGameplaySettings, toOthersSettings;
  qv::Ref<qv::Image> toAudioBg, toGameplayBg, toOthersBg;
  qv::Ref<qv::GameObject> audioSettings, gameplaySettings, othersSettings;
  qv::Ref<qv::InputField> playerNameInput;
  qv::Ref<qv::Text> playerNameText;
  qv::Ref<HugeSlider> mainVolume, musicVolume, hitSoundVolume, uiSoundVolume, noteSpeed, hitFxSize,
      lighting, Offest, Mask_, Test, JudgeAngle, JudgeLine;
  // The output buffer size; stored, and applied by ChangeDSPBuffer.
  qv::Ref<HugeSlider> dspBuffer;
  qv::Ref<SwitchButton> fullScreenJudgeButton, onDemandJudgmentButton, cameraResuxButton;
  // On: a tap is judged at the moment the finger landed; off: at the chart
  // time of the frame that read it. Shown as stored, written with the settings.
  qv::Ref<SwitchButton> touchTimeButton;

  QV::Global::GlobalSettings globalSettings;

  void Back();
  void SaveSettings();
  void IntoOffset();
  void SetNameStart();
  void SetNameEnd();
  void ChangeDSPBuffer();
  void ToAudioSettings() { SelectTab(0); }
  void ToGameplaySettings() { SelectTab(1); }
  void ToOthersSettings() { SelectTab(2); }
  void InitToggle();

  // One frame of panel scrolling; the per-frame hook calls it.
  void Scroll();

  // Starts the screen's music, at the stored menu volume.
  void Start() override;

protected:
  void OnAwake() override;
  void Update() override;

private:
  void SelectTab(int32_t tab);
  void Leave(const std::string& scene);
  void StoreName(const std::string& text);

  void OnMainVolume(float);
  void OnMusicVolume(float);
  void OnHitSoundVolume(float);
  void OnUISoundVolume(float);
  void OnNoteSpeed(float);
  void OnHitFxSize(float);
  void OnLighting(float);
  void OnOffset(float);
  void OnMask(float);
  void OnTest(float);
  void OnJudgeAngle(float);
  void OnJudgeLine(float);
  void OnDspBuffer(float);
  void OnNameEdited(const std::string& text);

  // Fingers that came down on a control: they work that control until they
  // lift, and never scroll the page, even when they drift off it.
  bool OnControl(int fingerId) const;
  void TrackControlTouches();
  std::array<int, qv::Input::kMaxTouches> onControl_{};
  int onControlCount_ = 0;

  bool leaving_ = false;
};

}  // namespace QV::GameUI::Settings
