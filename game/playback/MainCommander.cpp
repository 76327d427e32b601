#include "game/playback/MainCommander.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "game/chart/ChartClock.h"
#include "game/play/FinalScore.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteFlight.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/SpriteController.h"
#include "game/playback/ThemeController.h"
#include "game/playback/TrackController.h"

namespace Main {

namespace {
constexpr const char* kTrackTemplate = "Track_Prefab/baseTrack";
}

void GlobalValues::SetGlobalTrackValue(float value) {
  globalTrackValue_ = value;
  OnGlobalTrackValueChanged.Invoke();
}

float MainCommander::AudioTime() {
  qv::AudioSource* source = SourcePlayer::SourcePlayer::source;
  return source ? source->heardTime() : 0.0f;
}

float MainCommander::ClockRate() {
  qv::AudioSource* source = SourcePlayer::SourcePlayer::source;
  return source && source->isPlaying() ? source->pitch() : 1.0f;
}

float MainCommander::AudioLength() {
  qv::AudioSource* source = SourcePlayer::SourcePlayer::source;
  return source && source->clip() ? source->clip()->length() : 0.0f;
}

float MainCommander::TimeWithOffset() {
  // A conductor samples the clock from its first frame, which in play mode
  // can come before the chart text is read; until then there is no chart
  // offset to take off.
  const float chartOffset = Map ? Map->MainQv.TimeOffset : 0.0f;
  return AudioTime() - chartOffset + Global->GlobalOffset;
}

qv::Camera* MainCommander::MainCamera() {
  if (!mainCamera_) {
    if (qv::GameObject* object = qv::GameObject::Find("MainCamera"))
      mainCamera_ = object->GetComponent<qv::Camera>();
  }
  return mainCamera_;
}

void MainCommander::OnEnable() {
  if (Main && Main.get() != this) qv::Destroy(Main.get());
  Main = this;
  Map::ChartClock::SetTimeWithOffsetSource(&MainCommander::TimeWithOffset);
  Map::ChartClock::SetAudioLengthSource(&MainCommander::AudioLength);

  PlayingMode = false;
  TPpos = (background ? background->transform().position() : qv::Vector3(0, 0, 0)) + CameraMovePos;

  if (startVec) {
    Note::NoteController::startTransform = &startVec->transform();
    const qv::Vector3 p = startVec->transform().position();
    const float d = Note::NoteController::deltaDistance;
    Note::NoteController::StartVec = p + (p - TPpos) * d;
  }
}

void MainCommander::Start() {
  JudgedDeviation = std::vector<int32_t>();
  Score = 0;
  if (qv::Camera* camera = MainCamera()) camera->transform().SetPosition(TPpos);
  SetSprite();
  Add(this, &MainCommander::NoteUpdata);
  if (IsRealPlayer) {
    Add(this, &MainCommander::StartGame);
    Note::NoteController::radius = radius;
    Track::NoteQueue::TimeD.clear();
  }
}

void MainCommander::OnDisable() {
  notesByTime.clear();
  tracks.clear();
  if (audioClipController) audioClipController->audioClips.clear();
  IsPlay = false;
  // Only our own registration: a newer conductor that took over (and
  // destroyed us) must not be taken down with us.
  if (Main.get() == this) qv::Destroy(this);
}

// Play mode has no per-frame work here.
void MainCommander::UpdateObject() {
  if (!IsRealPlayer) ReadEditKeys();
}

void MainCommander::Initialize(std::shared_ptr<::Map::QvTqv> map) {
  Map = std::move(map);
  if (IsRealPlayer || !Map) return;
  const ::Map::MainCommander_QV& header = Map->MainQv;
  if (header.AudioPathUri().empty() && !header.RelativeAudioPath.empty())
    qv::Debug::LogWarning(
        "MainCommander: the chart's song path leads outside its chart set's folder and is not "
        "read");
  if (!header.AudioPathUri().empty()) {
    StartRoutine(GetClip(header.AudioPathUri(), [](qv::AudioClipRequest& request) {
      // A file that arrived but did not decode is no song: say so rather
      // than tell everyone the audio is loaded.
      if (!request.clip()) {
        qv::Debug::LogError("MainCommander: the song " + request.uri() +
                            " could not be decoded: " + request.error());
        return;
      }
      SourcePlayer::SourcePlayer::SetClip(request.clip());
      OnAudioLoaded.Invoke();
      UpdateMusicSpeed();
    }));
  }
  if (themeController) themeController->UpdateTheme(header);
  UpdateTransforms.Invoke();
}

void MainCommander::NoteUpdata(Base::Carrier& carrier) {
  DoTimeClock = TimeWithOffset();
  // Notes asleep until shortly before they show come back by this time; they run from the next
  // frame.
  Track::NoteQueue::WakeDue(DoTimeClock);
  // After the end the frame's chart time stays where the play finished.
  if (IsGameEnd) carrier.state = Base::State::Destroy;
}

void MainCommander::StartGame(Base::Carrier& carrier) {
  // Play mode may start before the chart text is read: wait for it.
  if (!Map) return;
  // The flight loop comes before every note, so it runs where the first
  // note's frame came: after the judge, before the bars.
  if (IsRealPlayer && !Note::NoteFlight::Current()) {
    std::size_t notes = 0;
    for (const ::Map::TrackController_QV& record : Map->TrackQv)
      for (const ::Map::IntegralNote_QV& group : record.NoteList) notes += 1 + group.UnrealNotes.size();
    // A margin for the notes the play makes as it goes (memory-pool mode).
    if (Note::NoteFlight* flight = gameObject().AddComponent<Note::NoteFlight>())
      flight->Reserve(notes + notes / 4 + 64);
  }
  // The one place queues are registered: this pass is what they are for,
  // and the session gives every play an empty list to start from.
  buildingTracks_ = true;
  for (::Map::TrackController_QV& record : Map->TrackQv) {
    if (Track::TrackController* track = InitializeTrack(record))
      queues.emplace_back(track->noteQueue);
  }
  buildingTracks_ = false;
  // Once for the whole chart: a sort per track made 16,000 tracks cost
  // sixteen times what 4,000 did.
  SortTracks();
  for (const qv::Ref<Track::NoteQueue>& queue : queues) {
    if (Track::NoteQueue* q = queue) q->TrySetMultiple();
  }
  carrier.state = Base::State::Destroy;
}

Track::TrackController* MainCommander::InitializeTrack(
    ::Map::TrackController_QV& trackControllerQV) {
  return AddTrack(trackControllerQV.TrackKeyNum, trackControllerQV.TrackValue,
                  &trackControllerQV.NoteList);
}

Track::TrackController* MainCommander::AddTrack(int32_t trackKeyNum, float degree,
                                                std::vector<::Map::IntegralNote_QV>* noteList) {
  std::optional<qv::Template> tmpl = qv::Resources::LoadTemplate(kTrackTemplate);
  if (!tmpl || !*tmpl) {
    qv::Debug::LogError(std::string("MainCommander: no track template \"") + kTrackTemplate + "\"");
    return nullptr;
  }
  qv::GameObject* object = qv::Instantiate(*tmpl);
  Track::TrackController* track = object ? object->GetComponent<Track::TrackController>() : nullptr;
  if (!track) {
    qv::Debug::LogError(std::string("MainCommander: the track template \"") + kTrackTemplate +
                        "\" has no TrackController");
    if (object) qv::Destroy(object);
    return nullptr;
  }
  track->trackKeyNum = trackKeyNum;
  track->trackValue = degree;
  Track::NoteQueue* queue = track->noteQueue;
  if (!queue) {
    qv::Debug::LogError("MainCommander: track " + std::to_string(trackKeyNum) +
                        " has no note queue");
    AttachTrack(track);
    return track;
  }
  Track::NoteQueue::AddNotes(noteList, *queue);
  AttachTrack(track);
  // A track with notes holds the end back from the start, not only once one
  // of them is judged: a track whose first note came after every other track
  // had run out ended the play before it was played.
  if (IsRealPlayer && !queue->noteList.empty()) TestEnd(false, trackKeyNum);
  queue->FirstSetReadyToActivate();
  if (IsUseMemoryPoolMode) queue->RealPlay_DynamicProcessManagement();
  return track;
}

void MainCommander::AttachTrack(Track::TrackController* track) {
  if (!track) return;
  if (mainElementObj) track->transform().SetParent(&mainElementObj->transform());
  queueReports_.try_emplace(track->trackKeyNum, QueueReport::None);
  // Keys nearly always come in order: then the list is sorted as it stands.
  const bool inOrder =
      tracks.empty() || (tracks.back() && tracks.back()->trackKeyNum <= track->trackKeyNum);
  tracks.emplace_back(track);
  if (!inOrder && !buildingTracks_) SortTracks();
}

void MainCommander::SortTracks() {
  std::stable_sort(
      tracks.begin(), tracks.end(),
      [](const qv::Ref<Track::TrackController>& a, const qv::Ref<Track::TrackController>& b) {
        // Dead tracks sort last; they only wait to be cleared with the scene.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return a->trackKeyNum < b->trackKeyNum;
      });
}

Track::TrackController* MainCommander::FindTrack(int32_t key) {
  for (const qv::Ref<Track::TrackController>& t : tracks)
    if (t && t->trackKeyNum == key) return t;
  return nullptr;
}

void MainCommander::TestEnd(bool isend, int32_t index) {
  QueueReport& report = queueReports_[index];
  if (report == QueueReport::Running) --queuesRunning_;
  report = isend ? QueueReport::RunOut : QueueReport::Running;
  if (report == QueueReport::Running) ++queuesRunning_;
  // Keys not heard from yet count as run out.
  if (queuesRunning_ == 0) StartRoutine(IsEnd());
}

std::vector<std::pair<int32_t, bool>> MainCommander::QueueReports() const {
  std::vector<std::pair<int32_t, bool>> heard;
  for (const auto& [key, report] : queueReports_)
    if (report != QueueReport::None) heard.emplace_back(key, report == QueueReport::RunOut);
  std::sort(heard.begin(), heard.end());
  return heard;
}

qv::Routine MainCommander::IsEnd() {
  // The last judgement's frame finishes first.
  co_await qv::WaitForNextFrame{};
  Score = RealScoreUpdate();
  if (UIoutput) UIoutput(0, false, false, Combo, Score);
  IsGameEnd = true;
}

int32_t MainCommander::RealScoreUpdate() {
  return QV::Gameplay::FinalScore::RealScoreUpdate(JudgedDeviation);
}

float MainCommander::ND() {
  const float level = Map ? Map->MainQv.NeregolDreamLevel : 0.0f;
  return QV::Gameplay::FinalScore::NeregolDreamValue(RealScoreUpdate(), level);
}

float MainCommander::NeregolDreamValue() {
  if (NDV != 0) return NDV;
  NDV = ND();
  return NDV;
}

void MainCommander::UpdateClip(qv::AudioSource* source, int32_t clipNum) {
  if (!source) return;
  MainCommander* main = Main;
  AudioClipController* clips =
      main ? static_cast<AudioClipController*>(main->audioClipController) : nullptr;
  if (clips && clipNum >= 0 && static_cast<std::size_t>(clipNum) < clips->audioClips.size())
    source->SetClip(clips->audioClips[static_cast<std::size_t>(clipNum)]);
  else
    source->SetClip(nullptr);
}

void MainCommander::PlayClip(qv::AudioSource* source, int32_t clipNum) {
  UpdateClip(source, clipNum);
  if (source && source->clip()) source->Play();
}

void MainCommander::UpdateMusicSpeed() {
  qv::AudioSource* source = SourcePlayer::SourcePlayer::source;
  if (!source || !Map) return;
  // 0 is what a chart without a speed (a fresh one included) carries; as a
  // rate it would hold the song still, so it plays at normal speed instead.
  const float speed = Map->MainQv.Speed;
  source->SetPitch(speed == 0 ? 1.0f : speed);
}

void MainCommander::SetSprite() {
  const ::Map::ThemeType theme = Map ? Map->MainQv.BackgroundTheme : ::Map::ThemeType::Dark;
  UIController::SpriteController* bg =
      background ? background->GetComponent<UIController::SpriteController>() : nullptr;
  qv::GameObject* triangleObject = qv::GameObject::Find("Triangle");
  UIController::SpriteController* triangle =
      triangleObject ? triangleObject->GetComponent<UIController::SpriteController>() : nullptr;

  qv::Camera* camera = MainCamera();
  const float aspect = camera
                           ? camera->aspect()
                           : (qv::Screen::height() > 0
                                  ? static_cast<float>(qv::Screen::width()) / qv::Screen::height()
                                  : 16.0f / 9.0f);
  const bool wide = WideBackground(aspect);

  const char* backgroundSprite = nullptr;
  bool darkTriangle = true;
  switch (theme) {
    case ::Map::ThemeType::SparkLight:
      backgroundSprite = wide ? "SparkLight16" : "SparkLight4";
      break;
    case ::Map::ThemeType::Dark:
      backgroundSprite = wide ? "DarkBackground16" : "DarkBackground4";
      break;
    case ::Map::ThemeType::Light:
      backgroundSprite = wide ? "Background16" : "Background4";
      darkTriangle = false;
      break;
  }
  if (bg) {
    if (backgroundSprite) bg->LoadFromResources(backgroundSprite);
    bg->SetSize(BackgroundSize(aspect));
  }
  if (triangle && !triangleTaken_) {
    sceneTriangle_ = triangle->GetNow();
    triangleTaken_ = true;
  }
  if (triangle && darkTriangle) triangle->LoadFromResources("DarkTriangle16");
  if (triangle && !darkTriangle && triangle->GetNow() != sceneTriangle_)
    triangle->UpdateSprite(sceneTriangle_);
}

qv::Vector3 MainCommander::BackgroundSize(float aspect) {
  return WideBackground(aspect) ? qv::Vector3(aspect * 0.44f * 0.575f, 0.44f, 1)
                                : qv::Vector3(aspect * 1.2f, 1, 1);
}

qv::AudioType MainCommander::GetAudioType(const std::string& path) {
  auto endsWith = [&](const char* ext) {
    const std::string e(ext);
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  if (endsWith(".mp3")) return qv::AudioType::MPEG;
  if (endsWith(".ogg")) return qv::AudioType::OGGVORBIS;
  if (endsWith(".wav")) return qv::AudioType::WAV;
  return qv::AudioType::UNKNOWN;
}

qv::Routine MainCommander::GetClip(std::string url,
                                   std::function<void(qv::AudioClipRequest&)> webRequestDelegate) {
  const qv::AudioType type = GetAudioType(url);
  qv::Debug::Log(url + ", " + qv::AudioTypeName(type));
  std::shared_ptr<qv::AudioClipRequest> request = qv::AudioClipRequest::Get(url, type);
  // A named wait, not a temporary: g++ 12 destroys temporaries of a co_await
  // twice when the routine is stopped while suspended on them.
  qv::AudioClipRequest* pending = request.get();
  qv::WaitUntil done([pending] { return pending->isDone(); });
  co_await done;
  if (request->result() == qv::AudioClipRequest::Result::ConnectionError ||
      request->result() == qv::AudioClipRequest::Result::ProtocolError) {
    qv::Debug::LogError(request->error());
    co_return;
  }
  if (webRequestDelegate) webRequestDelegate(*request);
}

}  // namespace Main
