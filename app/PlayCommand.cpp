// `quillverse play CHART`: plays one chart file the way a play runs it and
// prints the result record. Headless runs take scripted touches (or play by
// themselves with --auto), so charts can be checked and timed without a screen.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "app/RunLoopFactory.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
#include "game/play/ResultData.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/SourcePlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr float kCountIn = 3.0f;
// How long past the song's end a play may take to finish before it is called off.
constexpr float kEndGrace = 10.0f;
// Silence played after the last note when the song file is missing.
constexpr float kSilentTail = 2.0f;
constexpr int kSilentRate = 8000;

struct PlayOptions {
  std::string chart;
  std::string song;
  std::string input;
  bool autoPlay = false;
  bool headless = false;
  bool json = false;
  int fps = 60;
  std::vector<std::string> appArgs;
};

// One scripted touch, in chart time.
struct TouchEvent {
  double t = 0;
  int finger = 0;
  qv::TouchPhase phase = qv::TouchPhase::Began;
  bool byAngle = false;
  float x = 0, y = 0;
  float angle = 0;
  std::optional<float> r;
};

void Usage() {
  std::fprintf(stderr,
               "usage: quillverse play CHART [--song FILE] [--auto] [--input FILE] [--headless] "
               "[--fps N] [--json]"
               " [--data-dir DIR]\n");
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
      o.autoPlay = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--song" || a == "--input" || a == "--data-dir") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (a == "--song")
        o.song = *v;
      else if (a == "--input")
        o.input = *v;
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
      o.fps = static_cast<int>(n);
    } else if (a == "--help" || a == "-h") {
      Usage();
      return std::nullopt;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "quillverse play: unknown option '%s'\n", a.c_str());
      return std::nullopt;
    } else if (o.chart.empty()) {
      o.chart = a;
    } else {
      std::fprintf(stderr, "quillverse play: one chart at a time ('%s' is a second)\n", a.c_str());
      return std::nullopt;
    }
  }
  if (o.chart.empty()) {
    Usage();
    return std::nullopt;
  }
  return o;
}

std::optional<qv::TouchPhase> PhaseNamed(const std::string& name) {
  if (name == "began") return qv::TouchPhase::Began;
  if (name == "moved") return qv::TouchPhase::Moved;
  if (name == "stationary") return qv::TouchPhase::Stationary;
  if (name == "ended") return qv::TouchPhase::Ended;
  if (name == "canceled") return qv::TouchPhase::Canceled;
  return std::nullopt;
}

// The events sorted by time (ties in file order), or nullopt with the reason.
std::optional<std::vector<TouchEvent>> LoadInput(const std::string& path, std::string& error) {
  std::optional<std::string> text = qv::File::ReadAllText(path);
  if (!text) {
    error = "cannot read the input file '" + path + "'";
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    error = "the input file '" + path + "' is not JSON";
    return std::nullopt;
  }
  if (!doc.is_array()) {
    error = "the input file '" + path + "' must hold an array of events";
    return std::nullopt;
  }
  std::vector<TouchEvent> events;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    auto fail = [&](const std::string& why) {
      error = path + ": event " + std::to_string(i) + ": " + why;
      return std::nullopt;
    };
    if (!e.is_object()) return fail("not an object");
    TouchEvent ev;
    if (!e.contains("t") || !e["t"].is_number() || !std::isfinite(e["t"].get<double>()))
      return fail("needs a number \"t\" (chart seconds)");
    ev.t = e["t"].get<double>();
    if (!e.contains("finger") || !e["finger"].is_number_integer() ||
        e["finger"].get<long long>() < 0 || e["finger"].get<long long>() > 1000000)
      return fail("needs a whole number \"finger\" of 0 or more");
    ev.finger = static_cast<int>(e["finger"].get<long long>());
    if (!e.contains("phase") || !e["phase"].is_string()) return fail("needs a \"phase\"");
    std::optional<qv::TouchPhase> phase = PhaseNamed(e["phase"].get<std::string>());
    if (!phase) return fail("phase must be began, moved, stationary, ended or canceled");
    ev.phase = *phase;
    auto finite = [&](const char* key) {
      return e[key].is_number() && std::isfinite(e[key].get<double>());
    };
    if (e.contains("angle")) {
      if (!finite("angle")) return fail("\"angle\" must be a number of degrees");
      if (e.contains("x") || e.contains("y"))
        return fail("give either \"angle\" or \"x\" and \"y\", not both");
      ev.byAngle = true;
      ev.angle = e["angle"].get<float>();
      if (e.contains("r")) {
        if (!finite("r") || e["r"].get<double>() < 0)
          return fail("\"r\" must be a distance of 0 or more");
        ev.r = e["r"].get<float>();
      }
    } else {
      if (!e.contains("x") || !e.contains("y") || !finite("x") || !finite("y"))
        return fail("needs \"x\" and \"y\" in pixels, or an \"angle\"");
      ev.x = e["x"].get<float>();
      ev.y = e["y"].get<float>();
    }
    events.push_back(ev);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TouchEvent& a, const TouchEvent& b) { return a.t < b.t; });
  return events;
}

float LastNoteTime(Map::QvTqv& map) {
  float last = 0;
  for (Map::TrackController_QV& track : map.TrackQv)
    for (Map::IntegralNote_QV& group : track.NoteList)
      last = std::max(last, group.MasterNote.NoteTime());
  return last;
}

std::shared_ptr<qv::AudioClip> LoadSong(const std::string& path, Map::QvTqv& map) {
  std::error_code ec;
  if (!path.empty() && fs::is_regular_file(path, ec)) {
    qv::DecodeResult decoded = qv::AudioDecoder::DecodeFile(
        path, qv::AudioDecoder::TypeFromExtension(path), fs::path(path).stem().string());
    if (decoded) return decoded.clip;
    std::fprintf(
        stderr,
        "quillverse play: warning: the song '%s' could not be decoded (%s); playing silence\n",
        path.c_str(), decoded.error.c_str());
  } else {
    std::fprintf(stderr, "quillverse play: warning: no song file '%s'; playing silence\n",
                 path.c_str());
  }
  // Long enough for the last note's window to close and the queues to run out.
  const float seconds = LastNoteTime(map) + kSilentTail;
  const auto frames = static_cast<int64_t>(std::ceil(std::max(seconds, kSilentTail) * kSilentRate));
  return qv::AudioClip::Create("silence", frames, 1, kSilentRate);
}

// Runs first in every frame: the count-in, the song start, and the scripted
// touches whose time has come, so the conductor and the touch controller see
// them in the same frame.
class PlayDriver : public qv::Behaviour {
public:
  std::shared_ptr<qv::AudioClip> song;
  std::vector<TouchEvent> events;
  qv::Ref<qv::GameObject> centre;
  qv::Ref<qv::Camera> camera;
  qv::Ref<Main::MainCommander> conductor;
  bool songStarted = false;
  int32_t maxCombo = 0;

  void Start() override { startTime_ = qv::Time::time(); }

  void Update() override {
    if (!clipSet_ && SourcePlayer::SourcePlayer::source) {
      SourcePlayer::SourcePlayer::SetClip(song);
      Main::MainCommander::UpdateMusicSpeed();
      clipSet_ = true;
    }
    // The chart clock runs through the count-in: with the music still at 0
    // the global offset carries it up to the song's start.
    if (!songStarted) {
      const float elapsed = qv::Time::time() - startTime_;
      if (elapsed >= kCountIn && clipSet_) {
        Main::MainCommander::Global->GlobalOffset = 0;
        if (qv::AudioSource* source = SourcePlayer::SourcePlayer::source) source->Play();
        songStarted = true;
      } else {
        Main::MainCommander::Global->GlobalOffset = elapsed - kCountIn;
      }
    }
    const float now = Main::MainCommander::TimeWithOffset();
    while (next_ < events.size() && events[next_].t <= now) Feed(events[next_++]);
  }

  // Game time by which the play must have ended.
  float Deadline() const {
    const float pitch =
        song ? std::fabs(Main::MainCommander::Map ? Main::MainCommander::Map->MainQv.Speed : 1.0f)
             : 1;
    const float rate = pitch > 0 ? pitch : 1.0f;
    return startTime_ + kCountIn + (song ? song->length() / rate : 0.0f) + kEndGrace;
  }

private:
  void Feed(const TouchEvent& e) {
    float x = e.x, y = e.y;
    if (e.byAngle) {
      const qv::Vector3 c = centre ? centre->transform().position() : qv::Vector3(0, 0, 0);
      Main::MainCommander* main = conductor;
      const float r = e.r ? *e.r : (main ? main->radius : Note::NoteController::radius);
      const float a = e.angle * std::numbers::pi_v<float> / 180.0f;
      const qv::Vector3 world = c + qv::Vector3(std::sin(a) * r, -std::cos(a) * r, 0);
      if (qv::Camera* cam = camera) {
        const qv::Vector3 screen = cam->WorldToScreenPoint(world);
        x = screen.x;
        y = screen.y;
      }
    }
    qv::Input::FeedTouch(e.finger, e.phase, x, y);
  }

  float startTime_ = 0;
  bool clipSet_ = false;
  std::size_t next_ = 0;
};

// Up to the shortest text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

void PrintResult(const QV::Data::ResultData& r, bool ended, int32_t noteSum, int32_t maxCombo,
                 bool json) {
  if (json) {
    std::string out = "{\"ended\": ";
    out += ended ? "true" : "false";
    out += ", \"score\": " + std::to_string(r.Score);
    out += ", \"counts\": {\"Neregol\": " + std::to_string(r.Neregol) +
           ", \"Ruin\": " + std::to_string(r.Ruin) + ", \"Twist\": " + std::to_string(r.Twist) +
           ", \"Illusion\": " + std::to_string(r.Illusion) +
           ", \"Reality\": " + std::to_string(r.Reality) + "}";
    out += ", \"perfect\": " + std::to_string(r.PerfectNum()) +
           ", \"great\": " + std::to_string(r.GreatNum()) +
           ", \"bad\": " + std::to_string(r.BadNum()) +
           ", \"miss\": " + std::to_string(r.MissNum());
    out += ", \"nd\": " + FloatText(r.ND);
    out += ", \"judgeList\": [";
    for (std::size_t i = 0; i < r.judgeList.size(); ++i) {
      if (i) out += ", ";
      out += std::to_string(r.judgeList[i]);
    }
    out += "], \"noteSum\": " + std::to_string(noteSum) +
           ", \"maxCombo\": " + std::to_string(maxCombo) + "}\n";
    std::fputs(out.c_str(), stdout);
    return;
  }
  std::printf("ended: %s\n", ended ? "yes" : "no (the play did not finish)");
  std::printf("score: %d\n", r.Score);
  std::printf("Neregol: %d\nRuin: %d\nTwist: %d\nIllusion: %d\nReality: %d\n", r.Neregol, r.Ruin,
              r.Twist, r.Illusion, r.Reality);
  std::printf("perfect: %d  great: %d  bad: %d  miss: %d\n", r.PerfectNum(), r.GreatNum(),
              r.BadNum(), r.MissNum());
  std::printf("nd: %s\n", FloatText(r.ND).c_str());
  std::printf("notes: %d  max combo: %d\n", noteSum, maxCombo);
  std::string list;
  for (int32_t d : r.judgeList) list += (list.empty() ? "" : " ") + std::to_string(d);
  std::printf("judgements: %s\n", list.c_str());
}

int RunPlay(const std::vector<std::string>& args) {
  std::optional<PlayOptions> parsed = ParseOptions(args);
  if (!parsed) return 2;
  PlayOptions& o = *parsed;

  std::optional<std::string> text = qv::File::ReadAllText(o.chart);
  if (!text) {
    std::fprintf(stderr, "quillverse play: cannot read the chart '%s'\n", o.chart.c_str());
    return 1;
  }
  Map::ChartParseResult chart = Map::QvTqv::ParseForPlay(*text);
  if (!chart) {
    std::fprintf(stderr, "quillverse play: %s is not a chart we can play: %s\n", o.chart.c_str(),
                 chart.error ? chart.error->ToString().c_str() : "unreadable");
    return 1;
  }
  std::shared_ptr<Map::QvTqv> map(std::move(chart.map));

  std::vector<TouchEvent> events;
  if (!o.input.empty()) {
    std::string error;
    std::optional<std::vector<TouchEvent>> loaded = LoadInput(o.input, error);
    if (!loaded) {
      std::fprintf(stderr, "quillverse play: %s\n", error.c_str());
      return 1;
    }
    events = std::move(*loaded);
  }

  if (qv::IoResult r = qv::Application::Init(o.appArgs); !r.ok) {
    std::fprintf(stderr, "quillverse play: %s\n", r.error.c_str());
    return 1;
  }

  std::string songPath = o.song;
  if (songPath.empty()) {
    const fs::path relative(map->MainQv.RelativeAudioPath);
    songPath = (fs::path(o.chart).parent_path() / relative).string();
  }

  std::string error;
  std::unique_ptr<qv::RunLoop> loop =
      qv::app::MakeRunLoop({.headless = o.headless, .fps = o.fps}, &error);
  if (!loop) {
    std::fprintf(stderr, "quillverse play: %s\n", error.c_str());
    return 1;
  }
  std::shared_ptr<qv::AudioClip> song = LoadSong(songPath, *map);

  // The playfield: the driver first so its frame work comes before everyone's.
  qv::GameObject* driverObject = qv::GameObject::Create("PlayDriver");
  auto* driver = driverObject->AddComponent<PlayDriver>();
  driver->song = song;
  driver->events = std::move(events);

  // The same stage the gameplay scene shows, on a fresh play session:
  // camera, circle, themes, hit sounds, music player, the conductor in play
  // mode and, after it, the touch controller, so a touch is judged against
  // this frame's chart time.
  qv::content::PlaybackStageOptions options;
  options.chart = map;
  options.touch = true;
  options.touchState = o.autoPlay ? Message::TouchController::TouchState::InTest
                                  : Message::TouchController::TouchState::InChart;
  qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  Main::MainCommander* conductor = stage.conductor;
  conductor->UIoutput = [driver](int32_t, bool, bool, int32_t combo, int32_t) {
    driver->maxCombo = std::max(driver->maxCombo, combo);
  };
  Main::MainCommander::Global->GlobalOffset = -kCountIn;
  qv::Camera* camera = stage.camera;
  qv::GameObject* startVec = stage.startVec;

  driver->centre = startVec;
  driver->camera = camera;
  driver->conductor = conductor;

  bool ended = false;
  for (;;) {
    if (!loop->RunFrame()) break;
    if (conductor->IsGameEnd) {
      ended = true;
      break;
    }
    if (qv::Time::time() > driver->Deadline()) break;
  }

  QV::Data::ResultData result;
  result.Tally(Main::MainCommander::JudgedDeviation);
  result.Score = ended ? conductor->Score : Main::MainCommander::RealScoreUpdate();
  result.judgeList = Main::MainCommander::JudgedDeviation;
  result.ND = conductor->NeregolDreamValue();
  const int32_t noteSum = conductor->NoteSum;
  const int32_t maxCombo = driver->maxCombo;
  qv::Engine::Reset();

  PrintResult(result, ended, noteSum, maxCombo, o.json);
  if (!ended) {
    std::fprintf(stderr, "quillverse play: the play had not ended %g s after the song did\n",
                 static_cast<double>(kEndGrace));
    return 3;
  }
  return 0;
}

}  // namespace

QV_COMMAND("play", "play one chart file and print its result", RunPlay);
