/*
 * Keeps the frame clock in a single TimeState that Advance moves forward once per call and the
 * Time getters read, mostly narrowed to float. While inFixedStep is set, time and deltaTime report
 * the fixed-step values instead of the frame's. The realtime getters bypass that state and ask
 * g_clock, so neither the time scale nor the clamp on long frames affects them.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/TimeState.h"

namespace qv {

namespace {
using SteadyClock = std::chrono::steady_clock;
// Taken during static initialisation; the steady clock ignores changes to the system time.
const SteadyClock::time_point g_start = SteadyClock::now();

double WallClock() { return std::chrono::duration<double>(SteadyClock::now() - g_start).count(); }

Time::Clock g_clock = &WallClock;
}  // namespace

TimeState& TimeState::Get() {
  static TimeState s;
  return s;
}

void TimeState::Advance(double unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  // A long hitch (window dragged, debugger) must not dump seconds of fixed steps at once.
  if (unscaledDelta > maximumDeltaTime) unscaledDelta = maximumDeltaTime;
  // RoutineScheduler compares this number to tell whether a wait began in an earlier frame, so it
  // rises even when the delta is zero.
  ++frameCount;
  unscaledDeltaTime = unscaledDelta;
  unscaledTime += unscaledDelta;
  // With a scale of 0.5, a 0.02 s frame adds 0.02 to unscaledTime but 0.01 to time.
  deltaTime = unscaledDelta * timeScale;
  time += deltaTime;
  // The first frame has no history and takes its delta whole; later ones move a fifth of the way,
  // so 0.010 followed by a 0.020 frame gives 0.012.
  smoothDeltaTime =
      frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2;
}

// Time scale and step settings return to their initial values too; the clock chosen with
// SetRealtimeClock stays, as it lives outside TimeState.
void TimeState::Reset() { *this = TimeState(); }

float Time::time() {
  return static_cast<float>(TimeState::Get().inFixedStep ? TimeState::Get().fixedTime
                                                         : TimeState::Get().time);
}
double Time::timeAsDouble() {
  return TimeState::Get().inFixedStep ? TimeState::Get().fixedTime : TimeState::Get().time;
}
float Time::deltaTime() {
  const TimeState& s = TimeState::Get();
  return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(TimeState::Get().unscaledTime); }
double Time::unscaledTimeAsDouble() { return TimeState::Get().unscaledTime; }
float Time::unscaledDeltaTime() { return static_cast<float>(TimeState::Get().unscaledDeltaTime); }
float Time::smoothDeltaTime() { return static_cast<float>(TimeState::Get().smoothDeltaTime); }
float Time::fixedTime() { return static_cast<float>(TimeState::Get().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(TimeState::Get().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero or negative would spin the fixed-step loop forever.
  TimeState::Get().fixedDeltaTime = seconds >= 0.0001f ? seconds : 0.0001;
}
// Converts a step to unscaled seconds: 0.02 at scale 0.5 gives 0.04. At scale 0 the plain step is
// returned, avoiding a division by zero.
float Time::fixedUnscaledDeltaTime() {
  const TimeState& s = TimeState::Get();
  return static_cast<float>(s.timeScale > 0 ? s.fixedDeltaTime / s.timeScale : s.fixedDeltaTime);
}
float Time::maximumDeltaTime() { return static_cast<float>(TimeState::Get().maximumDeltaTime); }
// A maximum of zero would clamp each frame's delta to nothing and stop the clock, so such values
// fall back to a third of a second.
void Time::SetMaximumDeltaTime(float seconds) {
  TimeState::Get().maximumDeltaTime = seconds > 0 ? seconds : 1.0 / 3.0;
}
float Time::timeScale() { return static_cast<float>(TimeState::Get().timeScale); }
// Negative scales become 0: game time can pause but not run backwards.
void Time::SetTimeScale(float scale) { TimeState::Get().timeScale = scale > 0 ? scale : 0.0; }
float Time::realtimeSinceStartup() { return static_cast<float>(g_clock()); }
double Time::realtimeSinceStartupAsDouble() { return g_clock(); }
int Time::frameCount() { return TimeState::Get().frameCount; }
bool Time::inFixedTimeStep() { return TimeState::Get().inFixedStep; }
// Null restores the wall clock, so g_clock can be called without a check.
void Time::SetRealtimeClock(Clock clock) { g_clock = clock ? clock : &WallClock; }

}  // namespace qv
