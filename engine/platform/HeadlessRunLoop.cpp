#include "engine/platform/HeadlessRunLoop.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"

namespace qv {

namespace {
// The clock the engine reads for real time while a headless loop runs.
double g_virtualNow = 0.0;
double VirtualClock() { return g_virtualNow; }
}  // namespace

HeadlessRunLoop::HeadlessRunLoop(double delta) : delta_(delta > 0 ? delta : 1.0 / 60.0) {
  g_virtualNow = 0.0;
  Time::SetRealtimeClock(&VirtualClock);
}

HeadlessRunLoop::~HeadlessRunLoop() { Time::SetRealtimeClock(nullptr); }

double HeadlessRunLoop::virtualTime() const { return g_virtualNow; }

bool HeadlessRunLoop::RunFrame() {
  ++framesRun_;
  // Frame n starts at n * delta, computed rather than summed so long runs do not drift.
  g_virtualNow = static_cast<double>(framesRun_) * delta_;
  Engine::AdvanceClock(delta_);
  Input::BeginFrame(g_virtualNow);
  if (input_) input_->Apply(g_virtualNow);
  Input::EndFrame();
  Engine::RunFrame();
  return !Application::IsQuitRequested();
}

}  // namespace qv
