#include "game/menus/OffsetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GlobalSettings.h"
#include "game/data/TouchTimePreference.h"
#include "game/menus/TransitionManager.h"

namespace QV::GameUI::Offset {
namespace {

const qv::Color Kept(0.45f, 0.95f, 0.6f, 0.9f);
const qv::Color Dropped(1.0f, 0.4f, 0.4f, 0.7f);

std::string Signed(float ms) {
  const long v = std::lround(ms);
  return (v > 0 ? "+" : "") + std::to_string(v) + " ms";
}

}  // namespace

std::shared_ptr<qv::AudioClip> OffsetManager::MakeClickTrack(float bpm, int beats, int rate) {
  const double period = 60.0 / std::max(1.0f, bpm);
  const auto beatFrames = static_cast<int64_t>(std::llround(period * rate));
  std::vector<float> samples(static_cast<size_t>(beatFrames * std::max(1, beats)), 0.0f);
  // A short bright tone with a fast decay: its onset is the loudest sample,
  // so the click is heard where it is timed.
  const int clickFrames = rate / 25;
  for (int b = 0; b < beats; ++b) {
    const bool accent = b % 4 == 0;
    const double freq = accent ? 1760.0 : 1320.0;
    const float gain = accent ? 0.8f : 0.55f;
    float* out = samples.data() + static_cast<size_t>(b * beatFrames);
    for (int i = 0; i < clickFrames; ++i) {
      const double t = static_cast<double>(i) / rate;
      out[i] = gain * static_cast<float>(std::exp(-t * 90.0) *
                                         std::sin(2.0 * std::numbers::pi * freq * t + 0.5));
    }
  }
  return qv::AudioClip::FromSamples("OffsetClick", std::move(samples), 1, rate);
}

void OffsetManager::OnAwake() {
  if (applyButton) {
    applyButton->onClick.Add(this, &OffsetManager::Apply);
    applyButton->SetInteractable(false);
  }
  if (backButton) backButton->onClick.Add(this, &OffsetManager::Back);
}

void OffsetManager::Start() {
  // Read once: the play reads it once per play too.
  atTouchTime_ = QV::Global::TouchTimePreference::Load();
  if (!clickTrack) clickTrack = MakeClickTrack(bpm, 32);
  const double period = 60.0 / std::max(1.0f, bpm);
  measure_ = OffsetMeasure(period, firstBeat, clickTrack ? clickTrack->length() : 0.0);
  if (source && clickTrack) {
    source->SetClip(clickTrack);
    source->SetLoop(true);
    source->SetVolume(QV::Global::GlobalSettings::CurrentSettings().MusicVolume());
    // On the audio clock, so the first click (and every one after it, the
    // clip being sample-exact) lands where the measure expects it.
    scheduledAt_ = qv::AudioSettings::dspTime() + leadIn;
    source->PlayScheduled(scheduledAt_);
    started_ = true;
  }
  for (auto& mark : marks)
    if (mark) mark->gameObject().SetActive(false);
  Refresh(0);
}

double OffsetManager::TrackTime() {
  // The clicks as heard, on the same clock a chart is played by, so the
  // offset measured here is the one a play needs.
  if (!started_ || !source ||
      qv::AudioSettings::dspTime() - qv::AudioSettings::outputLatency() < scheduledAt_)
    return -1;
  return source->heardTime();
}

bool OffsetManager::TappedThisFrame(double* age) const {
  *age = 0;
  bool tapped = false;
  auto take = [&](double seconds) {
    // The earliest tap of the frame counts; it is the one that answered a click.
    const double a = std::clamp(seconds, 0.0, qv::Input::MaxEventAge);
    if (!tapped || a > *age) *age = a;
    tapped = true;
  };
  for (int i = 0; i < qv::Input::touchCount(); ++i) {
    const qv::Touch t = qv::Input::GetTouch(i);
    // A press on Apply or Back is not a tap on the beat.
    if (t.phase == qv::TouchPhase::Began && !qv::EventSystem::PointerOverInterface(t.fingerId))
      take(atTouchTime_ ? qv::Input::frameStartTime() - t.time : 0.0);
  }
  // Space counts from the moment it went down, as a touch does.
  if (qv::Input::GetKeyDown(qv::KeyCode::Space))
    take(atTouchTime_ ? qv::Input::frameStartTime() - qv::Input::GetKeyDownTime(qv::KeyCode::Space)
                      : 0.0);
  // With a touch screen the mouse is a pointer of its own.
  if (qv::Input::touchSupported() && qv::Input::GetMouseButtonDown(0) &&
      !qv::EventSystem::PointerOverInterface(-1))
    take(0.0);
  return tapped;
}

float OffsetManager::Tap(double age) {
  const double t = TrackTime();
  if (t < 0) return 0;
  const float error = measure_.AddTap(t - age);
  Refresh(error);
  return error;
}

void OffsetManager::Refresh(float lastError) {
  const std::size_t taps = measure_.TapCount();
  if (lastTapText)
    lastTapText->SetText(taps == 0 ? "Tap with the clicks: touch, click or Space"
                         : measure_.IsOutlier(lastError)
                             ? "Last tap " + Signed(lastError) + " (left out)"
                             : "Last tap " + Signed(lastError) +
                                   (lastError > 0.5f    ? " late"
                                    : lastError < -0.5f ? " early"
                                                        : ""));
  if (medianText) medianText->SetText(taps == 0 ? "--" : Signed(measure_.Median()));
  if (spreadText) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "spread \u00b1%ld ms  \u00b7  %zu taps, %zu left out",
                  std::lround(measure_.Spread()), measure_.KeptCount(),
                  taps - measure_.KeptCount());
    spreadText->SetText(taps == 0 ? "" : buf);
  }
  const bool enough = measure_.Enough();
  if (hintText) {
    const std::size_t more =
        OffsetMeasure::MinTaps - std::min(OffsetMeasure::MinTaps, measure_.KeptCount());
    hintText->SetText(enough ? "Apply stores the median as your music offset"
                             : "Tap " + std::to_string(more) + " more times to apply");
  }
  if (applyButton) applyButton->SetInteractable(enough);

  if (taps == 0 || marks.empty() || !markStrip) return;
  // The newest tap takes the oldest mark. Every shown mark is recoloured,
  // since a new tap can move the median and so which taps are left out.
  const std::size_t shown = std::min(taps, marks.size());
  const std::vector<float>& errors = measure_.errors();
  const float half = markStrip->rect().width * 0.5f;
  for (std::size_t i = 0; i < shown; ++i) {
    qv::Image* mark = marks[i].get();
    if (!mark) continue;
    // Mark i holds the newest tap that landed on it, taps being dealt round the marks in turn.
    const std::size_t tap = (taps - 1) - ((taps - 1 - i) % marks.size());
    const float e = errors[tap];
    auto& rt = static_cast<qv::RectTransform&>(mark->gameObject().transform());
    rt.SetAnchoredPosition(
        qv::Vector2(std::clamp(e / OffsetMeasure::OutlierMs, -1.0f, 1.0f) * half, 0));
    mark->gameObject().SetActive(true);
    mark->SetColor(measure_.IsOutlier(e) ? Dropped : Kept);
  }
}

void OffsetManager::ShowBeat() {
  if (!beatLight) return;
  const double t = TrackTime();
  float glow = 0;
  if (t >= 0) {
    const double since = t - measure_.NearestClick(t);
    // Lit at the click, fading over a tenth of a second; dark before it.
    if (since >= 0) glow = static_cast<float>(std::max(0.0, 1.0 - since / 0.1));
  }
  qv::Color c = beatLight->color();
  c.a = 0.15f + 0.85f * glow;
  beatLight->SetColor(c);
}

void OffsetManager::Apply() {
  if (!measure_.Enough()) return;
  QV::Global::GlobalSettings settings = QV::Global::GlobalSettings::CurrentSettings();
  settings.SetMusicOffset(measure_.Median());
  qv::IoResult r = QV::Global::GlobalSettings::SetCurrentSettings(settings);
  if (!r) qv::Debug::LogError("The music offset is kept for this run but not written: " + r.error);
  const std::string applied = "Music offset set to " + Signed(measure_.Median());
  qv::Debug::Log(applied + " (median of " + std::to_string(measure_.KeptCount()) + " taps)");
  if (appliedText) appliedText->SetText(applied);
}

void OffsetManager::Back() {
  if (leaving_) return;
  leaving_ = true;
  Global::TransitionManager::DoScene(Global::SceneTable::SettingsScene, Global::SceneTable::Black);
}

void OffsetManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) {
    Back();
    return;
  }
  double age = 0;
  if (TappedThisFrame(&age)) Tap(age);
  ShowBeat();
}

}  // namespace QV::GameUI::Offset
