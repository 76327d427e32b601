#pragma once

namespace qv {

// Frame clock. Values are read by gameplay in single precision; the engine
// keeps doubles underneath so a long session does not drift.
class Time {
public:
  static float time();  // game time at the start of this frame (scaled)
  static double timeAsDouble();
  static float deltaTime();  // inside FixedUpdate this is fixedDeltaTime
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedUnscaledDeltaTime();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount();
  static bool inFixedTimeStep();

  // The run loop decides what real time means: the wall clock for a window,
  // the virtual clock when headless, so runs repeat exactly.
  using Clock = double (*)();
  static void SetRealtimeClock(Clock clock);
};

}  // namespace qv
