// The game itself: parse the window/headless options, set up the app folders,
// start the first scene and run frames until the player quits or the frame
// budget given on the command line is spent.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandRegistry.h"
#include "app/RunLoopFactory.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/render/Screenshot.h"
#include "game/menus/CatalogueLevel.h"
#include "game/menus/SceneTable.h"
#include "game/play/MainElementController.h"

namespace qv::app {
namespace {

struct GameOptions {
  bool headless = false;
  bool autoPlay = false;  // a handed-over level plays itself
  int frames = 0;         // 0: until quit
  int fps = 60;
  std::string scene;
  std::string level;  // CHAPTER/SONG/TIER handed over to the gameplay scene
  std::string screenshot;
  std::string input;                 // scripted input for a headless run
  int width = 1280, height = 720;    // the window
  bool sized = false;                // --size given: a headless run lays out for it too
  std::vector<std::string> appArgs;  // handed to Application::Init (--data-dir)
};

// nullopt (after printing why) when the arguments do not make sense.
std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args) {
  GameOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "quillverse: %s needs a value\n", a.c_str());
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--auto") {
      o.autoPlay = true;
    } else if (a == "--frames" || a == "--fps") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      auto n = ParsePositive(*v);
      if (!n) {
        std::fprintf(stderr, "quillverse: %s takes a whole number above 0, not '%s'\n", a.c_str(),
                     v->c_str());
        return std::nullopt;
      }
      (a == "--frames" ? o.frames : o.fps) = *n;
    } else if (a == "--scene" || a == "--screenshot" || a == "--input" || a == "--level") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      (a == "--scene"   ? o.scene
       : a == "--input" ? o.input
       : a == "--level" ? o.level
                        : o.screenshot) = *v;
    } else if (a == "--size") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      auto w = x == std::string::npos ? std::nullopt : ParsePositive(v->substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : ParsePositive(v->substr(x + 1));
      if (!w || !h || *w > 16384 || *h > 16384) {
        std::fprintf(stderr, "quillverse: --size takes WIDTHxHEIGHT in pixels, not '%s'\n",
                     v->c_str());
        return std::nullopt;
      }
      o.width = *w;
      o.height = *h;
      o.sized = true;
    } else if (a == "--data-dir") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      o.appArgs.push_back(a);
      o.appArgs.push_back(*v);
    } else if (a.rfind("--data-dir=", 0) == 0) {
      o.appArgs.push_back(a);
    } else {
      std::fprintf(stderr, "quillverse: unknown option '%s' (see --help)\n", a.c_str());
      return std::nullopt;
    }
  }
  if (!o.screenshot.empty() && o.headless) {
    std::fprintf(stderr, "quillverse: --screenshot draws a real frame; leave out --headless\n");
    return std::nullopt;
  }
  if (!o.input.empty() && !o.headless) {
    std::fprintf(stderr,
                 "quillverse: --input plays a script on the headless clock; add --headless\n");
    return std::nullopt;
  }
  return o;
}

// One log line whenever another scene becomes the active one, so a run's log
// (and the end-to-end tests) can follow the player through the menus.
void LogSceneChanges() {
  FrameHooks::Add(FramePhase::EndFrame, [last = std::string()]() mutable {
    const std::string now = SceneManager::GetActiveScene().name();
    if (now == last) return;
    last = now;
    char when[64];
    std::snprintf(when, sizeof when, " at frame %d (%.3f s)", Time::frameCount(),
                  Time::realtimeSinceStartup());
    Debug::Log("scene " + now + when);
  });
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  auto parsed = ParseOptions(args);
  if (!parsed) return 2;
  GameOptions& o = *parsed;

  if (IoResult r = Application::Init(o.appArgs); !r.ok) {
    std::fprintf(stderr, "quillverse: %s\n", r.error.c_str());
    return 1;
  }

  // A level is played the way the level select starts it: through the hand-off.
  if (!o.level.empty()) {
    std::string error;
    if (!QV::Gameplay::Managers::CatalogueLevel::HandOver(o.level, &error)) {
      std::fprintf(stderr, "quillverse: --level: %s\n", error.c_str());
      return 2;
    }
    if (o.scene.empty()) o.scene = QV::GameUI::Global::SceneTable::GameplayScene;
  }
  QV::Gameplay::Play::MainElementController::AutoPlay = o.autoPlay;

  std::string first = o.scene;
  if (first.empty()) {
    const auto& list = SceneManager::buildList();
    if (list.empty()) {
      std::fprintf(stderr, "quillverse: no scenes are built into the game\n");
      return 1;
    }
    first = list.front();
  }
  if (!SceneManager::IsRegistered(first)) {
    std::fprintf(stderr, "quillverse: no scene named '%s'\n", first.c_str());
    return 1;
  }

  std::optional<ScriptedInput> script;
  if (!o.input.empty()) {
    std::string error;
    script = ScriptedInput::LoadFile(o.input, &error);
    if (!script) {
      std::fprintf(stderr, "quillverse: %s: %s\n", o.input.c_str(), error.c_str());
      return 1;
    }
  }

  std::string error;
  std::unique_ptr<RunLoop> loop = MakeRunLoop({.headless = o.headless,
                                               .fps = o.fps,
                                               .offscreen = !o.screenshot.empty(),
                                               .width = o.width,
                                               .height = o.height,
                                               .input = script ? &*script : nullptr},
                                              &error);
  if (!loop) {
    std::fprintf(stderr, "quillverse: %s\n", error.c_str());
    return 1;
  }
  if (o.headless && o.sized) Screen::SetResolution(o.width, o.height);
  if (!o.screenshot.empty()) Screenshot::ScheduleCapture(o.frames > 0 ? o.frames : 1, o.screenshot);

  Debug::Log("Quill Verse " + Application::version() + " starting at " + first);
  LogSceneChanges();
  SceneManager::LoadScene(first);
  // A load asked for outside a frame happens at the end of the next one, after
  // it has drawn: a picture of frame N would show the scene's frame N-1, and
  // of frame 1 nothing at all. A screenshot run builds its scene first, so
  // its first frame already draws it.
  if (!o.screenshot.empty()) SceneLoader::ProcessPendingLoads();
  loop->Run(o.frames);
  // Let every behaviour see its OnDisable/OnDestroy, so what they save on the way out is saved.
  Engine::Reset();

  if (!o.screenshot.empty() && !Screenshot::succeeded()) {
    std::fprintf(stderr, "quillverse: the screenshot '%s' was not written\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace qv::app
