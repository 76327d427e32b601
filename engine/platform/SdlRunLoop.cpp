#include "engine/platform/SdlRunLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/platform/SdlWindowFeatures.h"

namespace qv {

namespace {
double Now() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

SdlRunLoop::SdlRunLoop() : SdlRunLoop(Options{}) {}
SdlRunLoop::SdlRunLoop(Options options) : options_(std::move(options)) {}

SdlRunLoop::~SdlRunLoop() { Close(); }

bool SdlRunLoop::Open() {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL video could not start: ") + SDL_GetError();
    Debug::LogError(error_);
    return false;
  }
  sdlStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    error_ = std::string("Window could not be created: ") + SDL_GetError();
    Debug::LogError(error_);
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("OpenGL 3.3 core context could not be created: ") + SDL_GetError();
    Debug::LogError(error_);
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  UpdateScreenSize();
  SdlWindowFeatures::Apply();
  Time::SetRealtimeClock(nullptr);
  first_ = true;
  return true;
}

void SdlRunLoop::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

// The window goes the moment it is closed: tearing the scene and the GL
// context down and reporting can take a while on a busy machine, and a window
// that lingers after its close box was pressed looks hung.
void SdlRunLoop::Leave() {
  quit_ = true;
  if (window_) SDL_HideWindow(window_);
}

void SdlRunLoop::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height()))
    Screen::SetResolution(w, h);
}

void SdlRunLoop::Pace() {
  const int fps = Application::targetFrameRate();
  // Unset or silly rates fall back to 60, the rate charts are tuned for.
  const double period = 1.0 / (fps > 0 && fps <= 1000 ? fps : 60);
  nextDeadline_ += period;
  double now = Now();
  if (nextDeadline_ < now - period) {
    // Far behind (a hitch): start counting again instead of racing to catch up.
    nextDeadline_ = now;
    return;
  }
  // Sleep most of the wait, then spin the last bit: sleeps overshoot by a millisecond or so.
  while (now < nextDeadline_) {
    const double left = nextDeadline_ - now;
    if (left > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
    now = Now();
  }
}

bool SdlRunLoop::RunFrame() {
  if (!window_ && !Open()) return false;
  const double start = Now();
  if (first_) {
    first_ = false;
    lastFrameStart_ = start;
    nextDeadline_ = start;
  }
  ++framesRun_;
  const double delta = start - lastFrameStart_;
  lastFrameStart_ = start;
  Engine::AdvanceClock(framesRun_ == 1 ? 1.0 / 60.0 : delta);

  // The frame's start on both clocks, read together, so every event's own
  // SDL stamp can be placed on the real-time clock.
  Input::BeginFrame(Time::realtimeSinceStartupAsDouble());
  Input::SetSdlTicksAtFrameStart(SDL_GetTicks());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (SdlWindowFeatures::HandleEvent(window_, e))
      continue;  // F11 and friends are the window's, not the game's
    if (e.type == SDL_QUIT) {
      Leave();
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Leave();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Engine::SetApplicationPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) Engine::SetApplicationPaused(false);
    } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
      Engine::SetApplicationPaused(true);
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
      Engine::SetApplicationPaused(false);
    }
    Input::HandleSdlEvent(e);
  }
  Input::EndFrame();

  // Cleared before the frame so the Render hooks draw over a known background.
  glViewport(0, 0, Screen::width(), Screen::height());
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  Engine::RunFrame();

  SDL_GL_SwapWindow(window_);
  Pace();
  return !quit_ && !Application::IsQuitRequested();
}

}  // namespace qv
