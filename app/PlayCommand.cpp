// `quillverse play CHART`: plays one chart file the way a play runs it and
// prints the result record. Headless runs take scripted touches (or play by
// themselves with --auto), so charts can be checked and timed without a screen.
//
// Touch scripts are qv::ScriptedInput timelines (engine/input/ScriptedInput.h)
// with times in chart seconds, so they may start during the count-in, and
// touches placed by pixel ("x", "y") or by "angle" in degrees around the
// circle's centre (0 straight down, positive to the right) with an optional
// distance "r" from it (the circle's radius when left out).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ChartPlay.h"
#include "app/CommandRegistry.h"
#include "app/ScreenPlay.h"
#include "engine/io/Application.h"

namespace {

struct PlayOptions {
  qv::app::ChartPlayRequest request;
  std::string level;  // CHAPTER/SONG/TIER of the catalogue, instead of a chart file
  bool json = false;
  std::vector<std::string> appArgs;
};

void Usage() {
  std::fprintf(stderr,
               "usage: quillverse play CHART [--song FILE] [--auto] [--input FILE] [--headless] "
               "[--fps N] [--json]"
               " [--data-dir DIR]\n"
               "       quillverse play --level CHAPTER/SONG/TIER [--auto] [--headless] [--fps N] "
               "[--json] [--data-dir DIR]\n");
}

std::optional<PlayOptions> ParseOptions(const std::vector<std::string>& args) {
  PlayOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "quillverse play: %s needs a value\n", a.c_str());
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--auto") {
      o.request.autoPlay = true;
    } else if (a == "--headless") {
      o.request.headless = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--song" || a == "--input" || a == "--data-dir" || a == "--level") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (a == "--song")
        o.request.song = *v;
      else if (a == "--level")
        o.level = *v;
      else if (a == "--input")
        o.request.input = *v;
      else {
        o.appArgs.push_back(a);
        o.appArgs.push_back(*v);
      }
    } else if (a == "--fps") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || n <= 0 || n > 100000) {
        std::fprintf(stderr, "quillverse play: --fps takes a whole number above 0, not '%s'\n",
                     v->c_str());
        return std::nullopt;
      }
      o.request.fps = static_cast<int>(n);
    } else if (a == "--help" || a == "-h") {
      Usage();
      return std::nullopt;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "quillverse play: unknown option '%s'\n", a.c_str());
      return std::nullopt;
    } else if (o.request.chart.empty()) {
      o.request.chart = a;
    } else {
      std::fprintf(stderr, "quillverse play: one chart at a time ('%s' is a second)\n", a.c_str());
      return std::nullopt;
    }
  }
  if (o.request.chart.empty() == o.level.empty()) {
    if (!o.level.empty())
      std::fprintf(stderr, "quillverse play: a chart file or --level, not both\n");
    Usage();
    return std::nullopt;
  }
  if (!o.level.empty() && (!o.request.song.empty() || !o.request.input.empty())) {
    std::fprintf(stderr,
                 "quillverse play: a catalogue level brings its own song; --song and --input are "
                 "for chart files\n");
    return std::nullopt;
  }
  return o;
}

int RunPlay(const std::vector<std::string>& args) {
  std::optional<PlayOptions> parsed = ParseOptions(args);
  if (!parsed) return 2;
  PlayOptions& o = *parsed;
  if (qv::IoResult r = qv::Application::Init(o.appArgs); !r.ok) {
    std::fprintf(stderr, "quillverse play: %s\n", r.error.c_str());
    return 1;
  }
  const qv::app::ChartPlayOutcome outcome =
      o.level.empty() ? qv::app::PlayChart(o.request)
                      : qv::app::PlayLevel({.level = o.level,
                                            .autoPlay = o.request.autoPlay,
                                            .headless = o.request.headless,
                                            .fps = o.request.fps});
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "quillverse play: %s\n", outcome.error.c_str());
    return 1;
  }
  const std::string text = o.json ? qv::app::ResultJson(outcome) : qv::app::ResultLines(outcome);
  std::fputs(text.c_str(), stdout);
  if (!outcome.ended) {
    if (outcome.left)
      std::fprintf(stderr, "quillverse play: the window was closed before the play ended\n");
    else
      std::fprintf(stderr, "quillverse play: the play had not ended %g s after the song did\n",
                   static_cast<double>(qv::app::kEndGraceSeconds));
    return 3;
  }
  return 0;
}

}  // namespace

QV_COMMAND("play", "play a chart file or a catalogue level and print its result", RunPlay);
