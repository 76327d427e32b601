// quillverse edit [CHART_SET]: the chart editor on its own, at the list of
// chart sets, or straight at a set's chart. Headless runs take scripted input,
// which is how the editor is tested end to end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "app/RunLoopFactory.h"
#include "content/editor/ChartEditor.h"
#include "content/editor/ChartSets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Screenshot.h"

namespace {

constexpr const char* kUsage =
    "usage: quillverse edit [CHART_SET] [--headless] [--frames N] [--fps N] [--input FILE]\n"
    "                       [--screenshot FILE] [--data-dir DIR]\n"
    "  CHART_SET  a set in the QVO folder, a set's folder or a chart file;\n"
    "             without it the list of chart sets opens\n";

// What Parse makes of the arguments. frames stays 0 when --frames is absent, which lets the loop
// run until the editor quits; an empty string means the option was not given.
struct EditOptions {
  std::string chartSet;
  bool headless = false;
  int frames = 0;
  int fps = 60;
  std::string input;
  std::string screenshot;
  std::vector<std::string> appArgs;
};

// Returns none after printing the reason, which RunEdit turns into exit code 2. Options may come
// in any order, so the checks that compare two of them wait until the loop is done.
std::optional<EditOptions> Parse(const std::vector<std::string>& args) {
  EditOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i onto the option's value, so the loop's own ++i then passes it: for "--fps 30" the
    // next turn starts after 30. The value is taken as it stands, even when it begins with '-'.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "quillverse edit: %s needs a value\n%s", a.c_str(), kUsage);
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" || a == "--fps") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      const std::optional<int> n = qv::app::ParsePositive(*v);
      if (!n) {
        std::fprintf(stderr, "quillverse edit: %s takes a whole number above 0\n", a.c_str());
        return std::nullopt;
      }
      (a == "--frames" ? o.frames : o.fps) = *n;
    } else if (a == "--input" || a == "--screenshot" || a == "--data-dir") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (a == "--input") o.input = *v;
      if (a == "--screenshot") o.screenshot = *v;
      // Assigned rather than appended, so the last --data-dir given replaces any earlier one.
      if (a == "--data-dir") o.appArgs = {a, *v};
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // Kept as one argument. This branch has to come before the '-' test, which would refuse it
      // as unknown.
      o.appArgs = {a};
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "quillverse edit: unknown option '%s'\n%s", a.c_str(), kUsage);
      return std::nullopt;
    } else if (o.chartSet.empty()) {
      o.chartSet = a;
    } else {
      std::fprintf(stderr, "quillverse edit: one chart set at a time\n%s", kUsage);
      return std::nullopt;
    }
  }
  // The script is attached only to a HeadlessRunLoop, so in a window it would be silently ignored.
  if (!o.input.empty() && !o.headless) {
    std::fprintf(stderr, "quillverse edit: --input drives a headless run; add --headless\n");
    return std::nullopt;
  }
  if (!o.screenshot.empty() && o.headless) {
    std::fprintf(stderr,
                 "quillverse edit: --screenshot draws a real frame; leave out --headless\n");
    return std::nullopt;
  }
  return o;
}

// Exit codes: 0 for a finished run or help, 2 for arguments Parse refuses, 1 for anything that
// fails after that. Chart and script are loaded before the run loop is made, so a bad one ends the
// command before a window can open.
int RunEdit(const std::vector<std::string>& args) {
  // Looked for ahead of Parse, so help wins even beside an option that would be refused, and goes
  // to stdout.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
  std::optional<EditOptions> parsed = Parse(args);
  if (!parsed) return 2;
  EditOptions& o = *parsed;
  if (qv::IoResult r = qv::Application::Init(o.appArgs); !r) {
    std::fprintf(stderr, "quillverse edit: %s\n", r.error.c_str());
    return 1;
  }

  std::string first = QV::Editor::ChartEditor::ListSceneName;
  if (!o.chartSet.empty()) {
    const std::string chart = QV::Editor::ChartSets::Resolve(o.chartSet);
    if (chart.empty()) {
      std::fprintf(stderr, "quillverse edit: no chart set or chart named '%s'\n",
                   o.chartSet.c_str());
      return 1;
    }
    std::string error;
    // The chart is opened here and the scene loaded further down by name alone, so OpenChart has
    // to succeed before first is switched to the editor scene.
    if (!QV::Editor::ChartEditor::OpenChart(chart, &error)) {
      std::fprintf(stderr, "quillverse edit: %s: %s\n", chart.c_str(), error.c_str());
      return 1;
    }
    first = QV::Editor::ChartEditor::SceneName;
  }

  // Declared before the loop, which is given a pointer to it: locals are destroyed in reverse
  // order, so the script outlives the loop.
  std::optional<qv::ScriptedInput> script;
  if (!o.input.empty()) {
    std::string error;
    script = qv::ScriptedInput::LoadFile(o.input, &error);
    if (!script) {
      std::fprintf(stderr, "quillverse edit: %s\n", error.c_str());
      return 1;
    }
  }

  std::string error;
  std::unique_ptr<qv::RunLoop> loop = qv::app::MakeRunLoop(
      {.headless = o.headless, .fps = o.fps, .offscreen = !o.screenshot.empty()}, &error);
  if (!loop) {
    std::fprintf(stderr, "quillverse edit: %s\n", error.c_str());
    return 1;
  }
  if (o.headless) {
    // The window's size, so a script written against the window fits.
    qv::Screen::SetResolution(1280, 720);
    if (script)
      if (auto* headless = dynamic_cast<qv::HeadlessRunLoop*>(loop.get()))
        headless->SetScriptedInput(&*script);
  }
  if (!o.screenshot.empty())
    qv::Screenshot::ScheduleCapture(o.frames > 0 ? o.frames : 1, o.screenshot);

  qv::SceneManager::LoadScene(first);
  loop->Run(o.frames);
  // Every behaviour sees its way out: unsaved work goes to the autosave copy.
  qv::Engine::Reset();
  // Asked only after the run, since the capture happens during a frame; a missing picture makes
  // the command fail even though the editor itself ran.
  if (!o.screenshot.empty() && !qv::Screenshot::succeeded()) {
    std::fprintf(stderr, "quillverse edit: the screenshot '%s' was not written\n",
                 o.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QV_COMMAND("edit", "the chart editor: the chart-set list, or one set's chart", RunEdit);
