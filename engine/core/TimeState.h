#pragma once

namespace qv {

// Engine-side view of the clock, written only by the frame loop.
struct TimeState {
  double time = 0.0;
  double deltaTime = 0.0;
  double unscaledTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double smoothDeltaTime = 0.0;
  double fixedTime = 0.0;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1.0;
  int frameCount = 0;
  bool inFixedStep = false;

  static TimeState& Get();
  // Starts a new frame that lasted `unscaledDelta` seconds of real (or virtual) time.
  void Advance(double unscaledDelta);
  void Reset();
};

}  // namespace qv
