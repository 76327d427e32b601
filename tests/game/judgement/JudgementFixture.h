#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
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
    startVec = qv::GameObject::Create("StartVec");
    qv::GameObject::Create("Music")->AddComponent<SourcePlayer::SourcePlayer>();
    qv::GameObject* o = qv::GameObject::Create("Conductor");
    o->SetActive(false);
    conductor = o->AddComponent<Main::MainCommander>();
    conductor->startVec = startVec;
    conductor->mainElementObj = qv::GameObject::Create("MainElement");
    Main::MainCommander::Map = map;
    o->SetActive(true);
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
    startVec = qv::GameObject::Create("StartVec");
    startVec->transform().SetPosition(qv::Vector3(0, -3, 0));
    qv::GameObject::Create("Music")->AddComponent<SourcePlayer::SourcePlayer>();
    qv::GameObject* o = qv::GameObject::Create("Conductor");
    o->SetActive(false);
    conductor = o->AddComponent<Main::MainCommander>();
    conductor->IsRealPlayer = true;
    conductor->startVec = startVec;
    conductor->mainElementObj = qv::GameObject::Create("MainElement");
    if (listen)
      conductor->UIoutput = [this](int32_t d, bool w, bool g, int32_t c, int32_t s) {
        told.push_back({d, w, g, c, s});
      };
    Main::MainCommander::Map = map;
    o->SetActive(true);
    qv::GameObject* cameraObject = qv::GameObject::Create("MainCamera");
    camera = cameraObject->AddComponent<qv::Camera>();
    touch = cameraObject->AddComponent<Message::TouchController>();
    touch->TS = mode;
    touch->IsDebug = false;
    At(clock, 2);
  }

  void At(float clock, int frames = 1) {
    Main::MainCommander::Global->GlobalOffset = clock;
    for (int i = 0; i < frames; ++i) loop.RunFrame();
  }

  // Screen point of a spot on the playfield at `degrees` around the centre.
  qv::Vector3 Screen(float degrees, float r = 5) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const qv::Vector3 c = startVec->transform().position();
    return camera->WorldToScreenPoint(c + qv::Vector3(std::sin(a) * r, -std::cos(a) * r, 0));
  }

  // A finger event seen by the next frame.
  void Finger(qv::TouchPhase phase, float degrees, float r = 5, int finger = 0) {
    const qv::Vector3 p = Screen(degrees, r);
    input.Touch(loop.virtualTime() + loop.delta() * 0.5, finger, phase, p.x, p.y);
  }

  static const std::vector<int32_t>& Judged() { return Main::MainCommander::JudgedDeviation; }

  qv::HeadlessRunLoop loop{1.0 / 60.0};
  qv::ScriptedInput input;
  std::shared_ptr<Map::QvTqv> map;
  qv::GameObject* startVec = nullptr;
  Main::MainCommander* conductor = nullptr;
  qv::Camera* camera = nullptr;
  Message::TouchController* touch = nullptr;
  std::vector<Told> told;
};

}  // namespace judgement_test
