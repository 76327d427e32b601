#include "app/ChartPlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/RunLoopFactory.h"
#include "app/ScreenPlay.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
#include "game/play/PlayConstants.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/SourcePlayer.h"

namespace qv::app {

namespace {

namespace fs = std::filesystem;
using Rules = QV::Gameplay::PlayConstants;

constexpr float kCountIn = 3.0f;
// Silence played after the last note when the song file is missing.
constexpr float kSilentTail = 2.0f;
constexpr int kSilentRate = 8000;

// Longer than any song; past it a chart's times are a mistake, not a play.
constexpr float kMaxPlaySeconds = 24 * 60 * 60;

float LastNoteTime(Map::QvTqv& map) {
  float last = 0;
  for (Map::TrackController_QV& track : map.TrackQv)
    for (Map::IntegralNote_QV& group : track.NoteList)
      last = std::max(last, group.MasterNote.NoteTime());
  return last;
}

// The song named on the command line or by the chart, or silence with a
// warning. An empty path means the chart's own path was refused.
std::shared_ptr<qv::AudioClip> LoadSong(const std::string& path, float lastNote) {
  std::error_code ec;
  if (path.empty()) {
    // Said before, where the path was refused.
  } else if (fs::is_regular_file(path, ec)) {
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
  // Long enough for the last note's window to close and the queues to run
  // out; a clip without samples, so its length costs nothing.
  const double seconds = std::max(static_cast<double>(lastNote), 0.0) + kSilentTail;
  const auto frames = static_cast<int64_t>(std::ceil(seconds * kSilentRate));
  return qv::AudioClip::Silence("silence", frames, 1, kSilentRate);
}

// Runs first in every frame: the count-in, the song start, and the scripted
// touches whose time has come, so the conductor and the touch controller see
// them in the same frame.
class PlayDriver : public qv::Behaviour {
public:
  std::shared_ptr<qv::AudioClip> song;
  std::optional<qv::ScriptedInput> script;
  qv::Ref<qv::GameObject> centre;
  qv::Ref<qv::Camera> camera;
  qv::Ref<Main::MainCommander> conductor;
  bool songStarted = false;
  int32_t maxCombo = 0;

  void Start() override {
    startTime_ = qv::Time::time();
    if (script)
      script->SetAngleResolver([this](float degrees, std::optional<float> r, float& x, float& y) {
        AtAngle(degrees, r, x, y);
      });
  }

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
    // Script times are chart times; each touch keeps its own moment between frames.
    if (script)
      script->Apply(Main::MainCommander::TimeWithOffset(), Main::MainCommander::ClockRate());
  }

  // Game time by which the play must have ended.
  float Deadline() const {
    const float pitch =
        song ? std::fabs(Main::MainCommander::Map ? Main::MainCommander::Map->MainQv.Speed : 1.0f)
             : 1;
    const float rate = pitch > 0 ? pitch : 1.0f;
    return startTime_ + kCountIn + (song ? song->length() / rate : 0.0f) + kEndGraceSeconds;
  }

private:
  // A spot on the playfield at that angle around the circle's centre, on
  // the circle itself unless the script says how far out, on the screen.
  void AtAngle(float degrees, std::optional<float> r, float& x, float& y) {
    const qv::Vector3 c = centre ? centre->transform().position() : qv::Vector3(0, 0, 0);
    Main::MainCommander* main = conductor;
    const float distance = r ? *r : (main ? main->radius : Note::NoteController::radius);
    const qv::Vector3 world = Rules::PointOnCircle(c, distance, Rules::TouchRadians(degrees));
    x = 0;
    y = 0;
    if (qv::Camera* cam = camera) {
      const qv::Vector3 screen = cam->WorldToScreenPoint(world);
      x = screen.x;
      y = screen.y;
    }
  }

  float startTime_ = 0;
  bool clipSet_ = false;
};

// Up to the shortest text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace

std::string ResultJson(const ChartPlayOutcome& outcome) {
  const QV::Data::ResultData& r = outcome.result;
  std::string out = "{\"ended\": ";
  out += outcome.ended ? "true" : "false";
  out += ", \"score\": " + std::to_string(r.Score);
  out += ", \"counts\": {\"Neregol\": " + std::to_string(r.Neregol) +
         ", \"Ruin\": " + std::to_string(r.Ruin) + ", \"Twist\": " + std::to_string(r.Twist) +
         ", \"Illusion\": " + std::to_string(r.Illusion) +
         ", \"Reality\": " + std::to_string(r.Reality) + "}";
  out += ", \"perfect\": " + std::to_string(r.PerfectNum()) +
         ", \"great\": " + std::to_string(r.GreatNum()) +
         ", \"bad\": " + std::to_string(r.BadNum()) + ", \"miss\": " + std::to_string(r.MissNum());
  // JSON has no NaN or infinity: a chart's level can be either.
  out += ", \"nd\": " + (std::isfinite(r.ND) ? FloatText(r.ND) : std::string("null"));
  out += ", \"judgeList\": [";
  for (std::size_t i = 0; i < r.judgeList.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(r.judgeList[i]);
  }
  out += "], \"noteSum\": " + std::to_string(outcome.noteSum) +
         ", \"maxCombo\": " + std::to_string(outcome.maxCombo) + "}\n";
  return out;
}

std::string ResultLines(const ChartPlayOutcome& outcome) {
  const QV::Data::ResultData& r = outcome.result;
  std::string list;
  for (int32_t d : r.judgeList) list += (list.empty() ? "" : " ") + std::to_string(d);
  std::string out;
  out += std::string("ended: ") + (outcome.ended ? "yes" : "no (the play did not finish)") + "\n";
  out += "score: " + std::to_string(r.Score) + "\n";
  out += "Neregol: " + std::to_string(r.Neregol) + "\nRuin: " + std::to_string(r.Ruin) +
         "\nTwist: " + std::to_string(r.Twist) + "\nIllusion: " + std::to_string(r.Illusion) +
         "\nReality: " + std::to_string(r.Reality) + "\n";
  out += "perfect: " + std::to_string(r.PerfectNum()) + "  great: " + std::to_string(r.GreatNum()) +
         "  bad: " + std::to_string(r.BadNum()) + "  miss: " + std::to_string(r.MissNum()) + "\n";
  out += "nd: " + FloatText(r.ND) + "\n";
  out += "notes: " + std::to_string(outcome.noteSum) +
         "  max combo: " + std::to_string(outcome.maxCombo) + "\n";
  out += "judgements: " + list + "\n";
  return out;
}

ChartPlayOutcome PlayChart(const ChartPlayRequest& request) {
  ChartPlayOutcome outcome;
  std::optional<std::string> text = qv::File::ReadAllText(request.chart);
  if (!text) {
    outcome.error = "cannot read the chart '" + request.chart + "'";
    return outcome;
  }
  Map::ChartParseResult chart = Map::QvTqv::ParseForPlay(*text);
  if (!chart) {
    outcome.error = request.chart + " is not a chart we can play: " +
                    (chart.error ? chart.error->ToString() : std::string("unreadable"));
    return outcome;
  }
  std::shared_ptr<Map::QvTqv> map(std::move(chart.map));

  std::optional<qv::ScriptedInput> script;
  if (!request.input.empty()) {
    // Chart time runs from minus the count-in, so a script may start there.
    qv::ScriptedInput::ReadOptions read;
    read.earliestTime = -std::numeric_limits<double>::infinity();
    std::string error;
    script = qv::ScriptedInput::LoadFile(request.input, read, &error);
    if (!script) {
      outcome.error = error;
      return outcome;
    }
  }

  const float lastNote = LastNoteTime(*map);
  if (!(lastNote <= kMaxPlaySeconds)) {
    outcome.error = request.chart + " has a note at " + FloatText(lastNote) +
                    " s: a play lasts at most 24 hours (86400 s)";
    return outcome;
  }

  // A song named on the command line is the player's own choice; the
  // chart's path is the chart author's, and may name only what lies in the
  // chart's folder. The warning tells nothing about what is outside.
  std::string songPath = request.song;
  if (songPath.empty()) {
    const std::string folder = fs::path(request.chart).parent_path().string();
    if (std::optional<std::string> inside =
            qv::Path::Inside(folder, map->MainQv.RelativeAudioPath)) {
      songPath = *inside;
    } else {
      std::fprintf(stderr,
                   "quillverse play: warning: the chart's song path leads outside the chart's "
                   "folder and is not read; playing silence\n");
    }
  }

  std::string error;
  std::unique_ptr<qv::RunLoop> loop =
      MakeRunLoop({.headless = request.headless, .fps = request.fps}, &error);
  if (!loop) {
    outcome.error = error;
    return outcome;
  }
  std::shared_ptr<qv::AudioClip> song = LoadSong(songPath, lastNote);
  // In a window a chart file gets the whole play screen; scripted touches
  // and headless checks keep the bare playfield they were written against.
  if (!request.headless && !script) return PlayFileOnScreen(*loop, map, song, request);

  // A play starts with every finger up: a script's last touches may still be
  // down when the play before it ended, and a finger held over would turn the
  // first tap of this play into a move.
  qv::Input::Reset();

  // The playfield: the driver first so its frame work comes before everyone's.
  qv::GameObject* driverObject = qv::GameObject::Create("PlayDriver");
  auto* driver = driverObject->AddComponent<PlayDriver>();
  driver->song = song;
  driver->script = std::move(script);

  // The same stage the gameplay scene shows, on a fresh play session:
  // camera, circle, themes, hit sounds, music player, the conductor in play
  // mode and, after it, the touch controller, so a touch is judged against
  // this frame's chart time.
  qv::content::PlaybackStageOptions options;
  options.chart = map;
  options.touch = true;
  options.touchState = request.autoPlay ? Message::TouchController::TouchState::InTest
                                        : Message::TouchController::TouchState::InChart;
  qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  Main::MainCommander* conductor = stage.conductor;
  conductor->UIoutput = [driver](int32_t, bool, bool, int32_t combo, int32_t) {
    driver->maxCombo = std::max(driver->maxCombo, combo);
  };
  Main::MainCommander::Global->GlobalOffset = -kCountIn;
  driver->centre = stage.startVec;
  driver->camera = stage.camera;
  driver->conductor = conductor;

  for (;;) {
    if (!loop->RunFrame()) break;
    if (conductor->IsGameEnd) {
      outcome.ended = true;
      break;
    }
    if (qv::Time::time() > driver->Deadline()) break;
  }

  QV::Data::ResultData& result = outcome.result;
  result.Tally(Main::MainCommander::JudgedDeviation);
  result.Score = outcome.ended ? conductor->Score : Main::MainCommander::RealScoreUpdate();
  result.judgeList = Main::MainCommander::JudgedDeviation;
  result.ND = conductor->NeregolDreamValue();
  outcome.noteSum = conductor->NoteSum;
  outcome.maxCombo = driver->maxCombo;
  qv::Engine::Reset();
  return outcome;
}

}  // namespace qv::app
