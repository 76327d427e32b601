#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/chart/QvTqv.h"
#include "game/playback/GlobalValues.h"
#include "game/playback/PlaySession.h"
#include "game/playback/UnderlyingObject.h"

namespace Track {
class TrackController;
class NoteQueue;
}  // namespace Track
namespace Note {
class NoteController;
}

namespace Main {

class AudioClipController;
class ThemeController;

// The conductor of chart playback: holds the chart and the chart clock,
// builds the runtime tracks when play starts, notices the end of play and
// keeps the live score. One per scene that shows a chart. What a play owns
// lives in the play session; the statics here are its names, so any
// component reaches the chart, the clock values and the registries without
// a reference, and a new play starts them all afresh.
class MainCommander : public Base::UnderlyingObject {
public:
  using GlobalValues = Main::GlobalValues;

  // Difficulty tiers as the play screen numbers them (not the catalogue's bit set).
  enum class NeregolLevel : int32_t { Reality = 0, Illusion = 1, Twist = 2, Ruin = 3, Neregol = 4 };

  using UIoutputCallback = qv::Callback<int32_t, bool, bool, int32_t, int32_t>;

  // Scene settings.
  bool IsRealPlayer = false;  // play mode; editing mode when false
  float radius = 5;
  bool IsUseMemoryPoolMode = false;
  qv::Ref<AudioClipController> audioClipController;
  qv::Ref<ThemeController> themeController;
  qv::Ref<qv::GameObject> background;
  qv::Ref<qv::GameObject> startVec;
  qv::Ref<qv::GameObject> mainElementObj;

  // Live state of the play (the session's).
  int32_t& NoteSum = PlaySession::Current().noteSum;
  int32_t& Score = PlaySession::Current().score;
  int32_t& Combo = PlaySession::Current().combo;
  float& NDV = PlaySession::Current().neregolDreamValue;
  bool IsGameEnd = false;
  qv::Vector3 CameraMovePos = qv::Vector3(0, 0, -QV::Gameplay::PlayConstants::CameraDistance);
  // (deviation, isWarning, isGoodWaring, combo, score), told after every
  // judgement and once at the end.
  UIoutputCallback UIoutput;

  // The play session's state under its familiar names.
  inline static std::shared_ptr<::Map::QvTqv>& Map = PlaySession::Current().map;
  inline static qv::Ref<MainCommander>& Main = PlaySession::Current().conductor;
  inline static std::shared_ptr<GlobalValues>& Global = PlaySession::Current().global;
  inline static std::vector<int32_t>& JudgedDeviation = PlaySession::Current().judgedDeviation;
  inline static std::vector<qv::Ref<Track::TrackController>>& tracks =
      PlaySession::Current().tracks;
  inline static std::vector<qv::Ref<Track::NoteQueue>>& queues = PlaySession::Current().queues;
  inline static std::map<float, std::vector<qv::Ref<Note::NoteController>>>& notesByTime =
      PlaySession::Current().editing.notesByTime;
  inline static bool& PlayingMode = PlaySession::Current().editing.playingMode;
  inline static bool& IsPlay = PlaySession::Current().editing.isPlay;
  inline static qv::Vector3& TPpos = PlaySession::Current().cameraPosition;
  inline static std::string& QvoPath = PlaySession::Current().editing.qvoPath;
  // Listeners, not play state: scene objects add and remove themselves.
  inline static qv::Event<> OnAudioLoaded;
  // Editing: raised when the chart's layout has to be redrawn.
  inline static qv::Event<> UpdateTransforms;

  // The chart clock. Recomputed from the music position at every read, so it
  // follows seeking, pausing and the playback rate. The position is the one
  // being heard: what the mixer has handed to the output device, less the
  // audio still waiting in the device.
  static float AudioTime();
  static float AudioLength();
  static float TimeWithOffset();
  // Chart seconds per real second: the music's speed while it plays; with
  // the music not playing (a count-in) the clock moves with game time.
  static float ClockRate();

  // The camera of the object named "MainCamera", looked up once.
  qv::Camera* MainCamera();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void UpdateObject() override;

  void Initialize(std::shared_ptr<::Map::QvTqv> map);
  void Initialize(::Map::QvTqv map) { Initialize(std::make_shared<::Map::QvTqv>(std::move(map))); }

  // Executors: the per-frame clock sample and the one-shot game start.
  void NoteUpdata(Base::Carrier& carrier);
  void StartGame(Base::Carrier& carrier);

  Track::TrackController* InitializeTrack(::Map::TrackController_QV& trackControllerQV);
  // The note list stays the chart's: runtime notes refer into it.
  Track::TrackController* AddTrack(int32_t trackKeyNum, float degree,
                                   std::vector<::Map::IntegralNote_QV>* noteList);
  void AttachTrack(Track::TrackController* track);
  static Track::TrackController* FindTrack(int32_t key);

  // A queue reports whether it has run out; the end routine starts once
  // every reported track has.
  void TestEnd(bool isend, int32_t index);
  // The track keys heard from so far and whether each has run out, by key.
  std::vector<std::pair<int32_t, bool>> QueueReports() const;
  qv::Routine IsEnd();

  // Final score of the current play from JudgedDeviation, and its rating.
  static int32_t RealScoreUpdate();
  static float ND();
  float NeregolDreamValue();

  // One judgement into the live score and combo, recorded for the final
  // score and told to the play screen. Without a play screen listening
  // nothing is counted at all.
  void GetJudgeTimeOrMiss(int32_t deviation);

  static void UpdateClip(qv::AudioSource* source, int32_t clipNum);
  static void PlayClip(qv::AudioSource* source, int32_t clipNum);
  static void UpdateMusicSpeed();

  void SetSprite();
  // Views from 3:2 across show the wide background pictures, narrower ones the
  // pad pictures; the local size SetSprite gives the background for a view of
  // that shape.
  static bool WideBackground(float aspect) { return aspect >= 1.5f; }
  static qv::Vector3 BackgroundSize(float aspect);

  // Editing hooks: the editor's tool, canvas, numbering, seeking and the
  // registry of notes that share a time. Play mode uses none of it.
  enum class EditModes : int32_t { Tap = 0, Flick = 1, Slick = 2, Hold = 3, Drag = 4, Select = 5 };
  inline static bool& IsFast = PlaySession::Current().editing.isFast;
  // Raised before the new tool is stored, so listeners can still read the old one.
  inline static qv::Event<EditModes> EditModeUpdated;
  static EditModes EditMode() {
    return static_cast<EditModes>(PlaySession::Current().editing.editMode);
  }
  static void SetEditMode(EditModes value);
  // The chart's canvas size; a write is clamped to [0.1, 20] and redraws.
  static float SizeX();
  static void SetSizeX(float value);
  static float SizeY();
  static void SetSizeY(float value);
  static float MinTime();
  static float MaxTime();
  static float ImageTileSize() { return 5.12f; }
  static float ScrollWheelSpeed() { return IsFast ? 5.0f : 1.0f; }
  static float Width();
  static float Height();
  static int32_t MaxTrackNum();
  // The lowest key no track uses, walking the sorted tracks.
  static int32_t VacantTrackNum();
  // Seeks the music so the chart clock reads value (with the offset in force before the seek).
  static void SetTimeWithOffset(float value);
  static void AddNoteByTime(Note::NoteController* note);
  static void DeleteNoteByTime(Note::NoteController* note);

  // Song loading for the editor.
  static qv::AudioType GetAudioType(const std::string& path);
  static qv::Routine GetClip(std::string url,
                             std::function<void(qv::AudioClipRequest&)> webRequestDelegate);

private:
  // The latest report of each track key. Keys are whatever a chart says
  // (negative, or two billion), so they are looked up, never used as a
  // place; the keys of built tracks are in before play starts, so a report
  // allocates nothing, and a count of keys still running answers "all run
  // out?" without a walk.
  enum class QueueReport : uint8_t { None, Running, RunOut };
  std::unordered_map<int32_t, QueueReport> queueReports_;
  int32_t queuesRunning_ = 0;
  // While the chart's tracks are built, the track list is sorted once at the end.
  bool buildingTracks_ = false;
  void SortTracks();
  // The editing keys, one tool change per frame at most.
  void ReadEditKeys();
  qv::Ref<qv::Camera> mainCamera_;
  // The triangle's picture as the scene gave it, taken before the first
  // choice replaces it: a light chart keeps that one, even when a chart read
  // after the conductor started chooses again.
  bool triangleTaken_ = false;
  std::shared_ptr<qv::Sprite> sceneTriangle_;
};

}  // namespace Main
