#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
#include "game/play/PlayConstants.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/SourcePlayer.h"

namespace judgement_test {

struct Told {
  int32_t deviation;
  bool isWarning;
  bool isGoodWaring;
  int32_t combo;
  int32_t score;
};

// A play without pictures: the conductor in play mode with the real track
// and note templates, a touch controller on the camera, and the chart clock
// set by hand through the global offset (the music stays at 0).
class JudgementFixture : public ::testing::Test {
protected:
  void SetUp() override {
    qv::AudioSettings::UseNullDevice();
    loop.SetScriptedInput(&input);
    map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("", "song.ogg"));
    map->MainQv.NeregolDreamLevel = 12;
    Map::TrackController_QV track;
    map->TrackQv.push_back(track);
  }

  void TearDown() override { qv::Engine::Reset(); }

  void AddNote(float time, float value, Map::NoteType type = Map::NoteType::Tap,
               bool holdBody = false) {
    Map::IntegralNote_QV group;
    group.MasterNote.JudgeTime = time;
    group.MasterNote.TrackValue = value;
    group.MasterNote.Type = type;
    group.MasterNote.IsHoldBody = holdBody;
    map->TrackQv[0].NoteList.push_back(group);
  }

  // The last note added sets the global track value to `value` when its hit events run.
  void SetsGlobalValue(float value) {
    Map::Note_QV& n = map->TrackQv[0].NoteList.back().MasterNote;
    n.InteractiveEvents = n.InteractiveEvents | Map::InteractiveEvent::GlobalValueChange;
    n.EventValue[Map::InteractiveEvent::GlobalValueChange] = value;
  }

  // The editor's preview of the chart: no judgement, no touch controller.
  void StartEditor(float clock) {
    qv::content::PlaybackStageOptions options;
    options.realPlayer = false;
    options.chart = map;
    Build(options);
    conductor->InitializeTrack(map->TrackQv[0]);
    At(clock, 2);
  }

  static float GlobalValue() { return Main::MainCommander::Global->GlobalTrackValue(); }

  // Builds the scene with the chart clock at `clock`, runs the first frames
  // (tracks built, notes started and seen once).
  void Start(
      float clock,
      Message::TouchController::TouchState mode = Message::TouchController::TouchState::InChart,
      bool listen = true) {
    qv::content::PlaybackStageOptions options;
    options.chart = map;
    options.touch = true;
    options.touchState = mode;
    Build(options);
    if (listen)
      conductor->UIoutput = [this](int32_t d, bool w, bool g, int32_t c, int32_t s) {
        told.push_back({d, w, g, c, s});
      };
    touch = stage.touch;
    camera = stage.camera;
    At(clock, 2);
  }

  // The game's stage with the circle's centre low on the screen and the
  // background in its plane, so touches meet the playfield where notes fly.
  void Build(qv::content::PlaybackStageOptions& options) {
    options.centre = qv::Vector3(0, -3, 0);
    options.backgroundPosition = qv::Vector3(0, 0, 0);
    stage = qv::content::BuildPlaybackStage(options);
    startVec = stage.startVec;
    conductor = stage.conductor;
  }

  void At(float clock, int frames = 1) {
    Main::MainCommander::Global->GlobalOffset = clock;
    for (int i = 0; i < frames; ++i) loop.RunFrame();
  }

  // Screen point of a spot on the playfield at `degrees` around the centre.
  qv::Vector3 Screen(float degrees, float r = 5) {
    using Rules = QV::Gameplay::PlayConstants;
    return camera->WorldToScreenPoint(
        Rules::PointOnCircle(startVec->transform().position(), r, Rules::TouchRadians(degrees)));
  }

  // A finger event at the very start of the next frame, so the chart time set
  // by hand for that frame is the event's own.
  void Finger(qv::TouchPhase phase, float degrees, float r = 5, int finger = 0) {
    const qv::Vector3 p = Screen(degrees, r);
    input.Touch(NextFrameStart(), finger, phase, p.x, p.y);
  }

  // Reckoned the way the loop reckons it, to the bit.
  double NextFrameStart() const { return static_cast<double>(loop.framesRun() + 1) * loop.delta(); }

  static const std::vector<int32_t>& Judged() { return Main::MainCommander::JudgedDeviation; }

  qv::HeadlessRunLoop loop{1.0 / 60.0};
  qv::ScriptedInput input;
  std::shared_ptr<Map::QvTqv> map;
  qv::content::PlaybackStage stage;
  qv::GameObject* startVec = nullptr;
  Main::MainCommander* conductor = nullptr;
  qv::Camera* camera = nullptr;
  Message::TouchController* touch = nullptr;
  std::vector<Told> told;
};

}  // namespace judgement_test
