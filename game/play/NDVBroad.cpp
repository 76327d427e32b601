/*
 * Shows the final rating: Init switches the animator's flag on and writes the conductor's value as
 * text, and EndInit switches the flag off again.
 */
#include "game/play/NDVBroad.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/playback/MainCommander.h"

namespace QV::Gameplay::Play {

void NDVBroad::Awake() {
  if (!animator) animator = GetComponent<qv::Animator>();
}

std::string NDVBroad::RatingText(float value) {
  // Infinity and NaN would otherwise print as words.
  if (!std::isfinite(value)) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  std::string text(buf);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // 12.00 has shrunk to "12." by now and loses its point; 7.50 stopped at 7.5.
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative such as -0.001 rounds to -0.00 and ends up here.
  if (text == "-0") text = "0";
  return text;
}

void NDVBroad::Init() {
  if (animator) animator->SetBool(IsInitParameter, true);
  Main::MainCommander* conductor = Main::MainCommander::Main;
  if (NDVnum) NDVnum->SetText(RatingText(conductor ? conductor->NeregolDreamValue() : 0.0f));
}

void NDVBroad::EndInit() {
  if (animator) animator->SetBool(IsInitParameter, false);
}

}  // namespace QV::Gameplay::Play
