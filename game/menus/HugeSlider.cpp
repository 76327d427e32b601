/*
 * Converts between a slider position and a setting's value in both directions and formats the
 * label. CurrentValue interpolates over the range and rounds by mode, and SetCurrentValue does the
 * inverse. Awake subscribes OnSlide, which rebuilds the label from CurrentValue and ignores the
 * raw position it is passed.
 */
#include "game/menus/HugeSlider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace QV::GameUI::Settings {
namespace {

// Half-way values go to the even neighbour (12.5 -> 12), so a slider parked
// exactly between two steps shows the same number every time.
float RoundEven(float v) { return std::nearbyint(v); }

int RoundToInt(float v) {
  const float r = RoundEven(v);
  if (!std::isfinite(r)) return 0;
  // The upper bound is the largest float below 2^31; casting 2^31 itself to int would be
  // undefined, as would the NaN and infinities turned away above.
  return static_cast<int>(std::clamp(r, -2147483648.0f, 2147483520.0f));
}

std::string Shortest(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string Fixed(float v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

}  // namespace

// A missing slider counts as position 0. In DSP mode the exponent is rounded before the power is
// taken: range 1 to 6 at position 0.5 gives 3.5, rounded to 4, so 32 * 16 = 512.
float HugeSlider::CurrentValue() const {
  const float p = target ? target->normalizedValue() : 0.0f;
  const float x = valueRange.x, y = valueRange.y;
  const float r = x + (y - x) * p;
  switch (sliderMode) {
    case SliderMode::Percent:
    case SliderMode::TwoPoints: return RoundEven(r * 100.0f) / 100.0f;
    case SliderMode::Int: return RoundEven(r);
    case SliderMode::DSP: return RoundEven(32.0f * std::exp2(RoundEven(r)));
    case SliderMode::Offset:
    default: return r;
  }
}

void HugeSlider::SetCurrentValue(float value) {
  if (!target) return;
  const float x = valueRange.x, y = valueRange.y;
  // Undoes the DSP power: 256 gives log2(8) = 3, which on a range of 1 to 6 is position 0.4.
  const float along = sliderMode == SliderMode::DSP ? std::log2(value / 32.0f) : value;
  float p = (along - x) / (y - x);
  // An empty range, or a DSP size of 0 (log of nothing), lands on an end rather than on NaN.
  if (std::isnan(p)) p = 0.0f;
  target->SetNormalizedValue(std::clamp(p, 0.0f, 1.0f));
}

std::string HugeSlider::Label(float c) const {
  switch (sliderMode) {
    case SliderMode::Percent: return std::to_string(RoundToInt(c * 100.0f)) + "%";
    case SliderMode::Int: return std::to_string(RoundToInt(c));
    case SliderMode::TwoPoints: return Fixed(c, 2);
    case SliderMode::Offset:
      // Zero and up get an explicit plus, as in "+12ms"; negative numbers bring their own minus.
      return std::string(c >= 0 ? "+" : "") + std::to_string(RoundToInt(c)) + "ms";
    case SliderMode::DSP: return Fixed(c, 0) + "X";
    default: return Shortest(c);
  }
}

void HugeSlider::ChangeText() {
  if (numberText) numberText->SetText(Label(CurrentValue()));
}

void HugeSlider::AddSlideListener(qv::Callback<float> act) {
  if (target) target->onValueChanged.Add(std::move(act));
}

void HugeSlider::OnSlide(float) { ChangeText(); }

void HugeSlider::Awake() {
  AddSlideListener(qv::Callback<float>(this, &HugeSlider::OnSlide));
  // Listeners hear only of changes, so the starting position needs its label set here.
  ChangeText();
}

}  // namespace QV::GameUI::Settings
