#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/chart/QvTqv.h"
#include "game/play/PlayConstants.h"
#include "game/playback/ChartNoteId.h"
#include "game/playback/GlobalValues.h"
#include "game/playback/ShimmerRandom.h"

namespace Track {
class TrackController;
class NoteQueue;
}  // namespace Track
namespace Note {
class NoteController;
class NoteFlight;
class JudgeLine;
}  // namespace Note
namespace Message {
class TouchController;
}

namespace Main {

class MainCommander;

// Everything one play of one chart owns: the chart, the values its notes
// add into their timing, the conductor and touch controller of its scene,
// the tracks and queues built from it, the judgements and the live score,
// and where notes fly from and to. The statics the play code has always used
// (MainCommander::Map, ::Global, ::JudgedDeviation, TouchController::MainTouch
// and the rest) are names for these members, so starting a new play with
// Begin() leaves nothing of the last one behind.
class PlaySession {
public:
  // What only the chart editor uses.
  struct Editing {
    // Live notes by their exact time, to show notes that share one.
    std::map<float, std::vector<qv::Ref<Note::NoteController>>> notesByTime;
    // The conductor's EditModes, as its number.
    int32_t editMode = 0;
    bool isFast = false;
    // The editor's preview is running.
    bool playingMode = false;
    bool isPlay = false;
    // Where the editor saves the chart.
    std::string qvoPath = "//";
  };

  // The chart and its clock values.
  std::shared_ptr<Map::QvTqv> map;
  std::shared_ptr<GlobalValues> global = std::make_shared<GlobalValues>();

  // The scene's conductor and judge.
  qv::Ref<MainCommander> conductor;
  qv::Ref<Message::TouchController> touch;
  Note::JudgeLine* judgeLine = nullptr;

  // Runtime tracks and queues, and the master notes placed per exact time.
  std::vector<qv::Ref<Track::TrackController>> tracks;
  std::vector<qv::Ref<Track::NoteQueue>> queues;
  std::map<float, int32_t> notesPerTime;
  // Notes waiting out of the frame until shortly before they show, as a heap
  // with the next to wake on top; the conductor wakes them by the frame's time.
  struct SleepingNote {
    float wakeAt;
    uint32_t order;  // when it fell asleep
    qv::Ref<Note::NoteController> note;
  };
  std::vector<SleepingNote> sleepingNotes;
  uint32_t sleepOrder = 0;
  // Moves the notes in the plain middle of their flight, in one loop.
  qv::Ref<Note::NoteFlight> flight;

  // Judgements in the order they happened, and the live score.
  std::vector<int32_t> judgedDeviation;
  int32_t noteSum = 0;
  int32_t score = 0;
  int32_t combo = 0;
  float neregolDreamValue = 0;

  // Flight: the circle's centre and radius, where notes start, and where
  // the camera stands.
  qv::Ref<qv::Transform> centre;
  float radius = QV::Gameplay::PlayConstants::DefaultNoteRadius;
  qv::Vector3 startVec = qv::Vector3(0, 0, 0);
  qv::Vector3 cameraPosition = qv::Vector3(0, 0, 0);

  Editing editing;

  // The background's shimmer, the same in every play.
  ShimmerRandom shimmer{20240611u};

  // Counts the sessions begun; notes remember theirs, so a note left over
  // from an earlier play never reads the records of a later one.
  uint64_t serial = 0;

  static PlaySession& Current() {
    static PlaySession session;
    return session;
  }

  // A new play: every member back to its starting value. Scenes that show a
  // chart call it once, as they build their stage, before anything of the
  // play exists.
  static PlaySession& Begin();

  // The record at `id` in this session's chart, or none when the chart has
  // no such record.
  Map::Note_QV* Resolve(const ChartNoteId& id) const {
    if (!map || id.track < 0 || id.note < 0) return nullptr;
    const auto t = static_cast<std::size_t>(id.track);
    if (t >= map->TrackQv.size()) return nullptr;
    std::vector<Map::IntegralNote_QV>& list = map->TrackQv[t].NoteList;
    const auto n = static_cast<std::size_t>(id.note);
    if (n >= list.size()) return nullptr;
    Map::IntegralNote_QV& group = list[n];
    if (id.follower < 0) return &group.MasterNote;
    const auto f = static_cast<std::size_t>(id.follower);
    return f < group.UnrealNotes.size() ? &group.UnrealNotes[f] : nullptr;
  }

  // Which track record holds this note list, if the chart holds it at all.
  std::optional<int32_t> TrackOf(const std::vector<Map::IntegralNote_QV>* noteList) const;
  // Where this group's master note sits, if the chart holds the group.
  // A track's notes are located one after another: the track of the last
  // one is looked at first, so thousands of tracks are not each scanned for
  // every note.
  std::optional<ChartNoteId> Locate(const Map::IntegralNote_QV& group) const;

private:
  mutable std::size_t locatedTrack_ = 0;
};

}  // namespace Main
