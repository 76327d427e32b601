#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/MonoSingleton.h"
#include "game/menus/OffsetMeasure.h"

namespace QV::GameUI::Offset {

// The offset calibration screen. A click track plays at a steady tempo and
// the player taps along; each tap is timed on the click track's own playing
// position, the clock a play judges notes by, at the moment the finger
// landed, so the offset measured here is the offset a play needs, whatever
// the frame rate.
class OffsetManager : public QV::Utils::Singleton::MonoSingleton<OffsetManager> {
public:
  // How many recent taps the strip shows.
  static constexpr std::size_t MarkCount = 24;

  qv::Ref<qv::AudioSource> source;
  // The click track; a click is synthesised when the scene gives none.
  std::shared_ptr<qv::AudioClip> clickTrack;
  float bpm = 100.0f;
  // Where the first click sounds in the clip, in seconds.
  float firstBeat = 0.0f;
  // Time between opening the screen and the first click, in seconds.
  float leadIn = 1.0f;

  qv::Ref<qv::Button> applyButton, backButton;
  qv::Ref<qv::Text> lastTapText, medianText, spreadText, hintText, appliedText;
  // The strip the tap marks sit on: its width spans -OutlierMs..+OutlierMs.
  qv::Ref<qv::RectTransform> markStrip;
  std::vector<qv::Ref<qv::Image>> marks;
  // Flashes on every click, so a player who cannot hear well still sees the beat.
  qv::Ref<qv::Image> beatLight;

  const OffsetMeasure& measure() const { return measure_; }
  // Seconds into the click track now, or a negative number before it starts.
  double TrackTime();
  // Counts a tap made `age` seconds before this frame; returns its error in ms.
  float Tap(double age = 0);
  void Apply();
  void Back();

  // A click track of `beats` clicks at `bpm`, the first on sample 0 and an
  // accent every fourth; whole beats long, so it loops without a seam.
  static std::shared_ptr<qv::AudioClip> MakeClickTrack(float bpm, int beats, int rate = 48000);

  void Start() override;

protected:
  void OnAwake() override;
  void Update() override;

private:
  // Whether the player tapped since the last frame, and how long before this
  // frame's start the tap landed: a play judges a touch at the moment the
  // finger landed (unless the player chose the frame's time), so the offset
  // screen times it the same way.
  bool TappedThisFrame(double* age) const;
  void Refresh(float lastError);
  void ShowBeat();

  OffsetMeasure measure_{0.6, 0.0};
  double scheduledAt_ = 0;
  bool started_ = false;
  bool atTouchTime_ = true;
  bool leaving_ = false;
};

}  // namespace QV::GameUI::Offset
