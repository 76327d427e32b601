#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/IoResult.h"
#include "game/chart/Note_QV.h"
#include "game/chart/QvTqv.h"

namespace QV::Editor {

// A master note of the chart: its track record and its place in that
// track's note list.
struct NoteRef {
  int track = -1;
  int note = -1;
  bool operator==(const NoteRef&) const = default;
  bool operator<(const NoteRef& o) const {
    return track != o.track ? track < o.track : note < o.note;
  }
};

// The chart being edited, with its undo history and its crash copy. Every
// change goes through here, so each one can be undone, marks the chart as
// changed and is written to the autosave copy beside the file; nothing of an
// author's work lives only in memory for long.
class EditorDocument {
public:
  static constexpr std::size_t MaxUndo = 200;
  static constexpr const char* AutosaveSuffix = ".autosave";

  // Reads the chart at `path`. An autosave copy newer than the file is what
  // the author last saw, so it wins: the document opens from it, marked
  // changed. None, with the reader's error, when neither reads.
  static std::unique_ptr<EditorDocument> Open(const std::string& path, std::string* error);
  EditorDocument(std::shared_ptr<Map::QvTqv> chart, std::string path);

  static std::string AutosavePath(const std::string& chartPath);

  const std::shared_ptr<Map::QvTqv>& chart() const { return chart_; }
  const std::string& path() const { return path_; }
  bool dirty() const { return dirty_; }
  // Opened from the autosave copy rather than the file.
  bool recovered() const { return recovered_; }

  Map::Note_QV* Find(NoteRef ref);
  // Where a note sits on the circle: its own value plus its track's.
  float PositionOf(NoteRef ref);
  // A track at that position under the lowest unused key; its index.
  int AddTrack(float trackValue);
  // Kept in time order within the track, so the track plays it in turn. A
  // track index one past the last makes a new track at position 0 first, in
  // the same step, so a new chart's first note needs nothing else.
  NoteRef AddNote(int track, const Map::Note_QV& note);
  NoteRef MoveNote(NoteRef ref, float time, float trackValue);
  // Moves several notes by the same time and position, as one step; the
  // notes' new places, in the order given.
  std::vector<NoteRef> MoveNotes(const std::vector<NoteRef>& refs, float deltaTime,
                                 float deltaPosition);
  // Removes several at once, as one step to undo.
  std::size_t DeleteNotes(std::vector<NoteRef> refs);
  // The tempo in force at `time` becomes `bpm`; one step.
  bool SetTempo(float time, float bpm);
  bool Undo();
  bool Redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // The chart has been written to its file: the crash copy goes.
  void MarkSaved();
  // Writes the crash copy when there are changes it does not hold yet.
  qv::IoResult WriteAutosave();
  bool autosavePending() const { return autosavePending_; }

  // The tracks whose notes changed since the last call, so a view redraws
  // only those; `all` when the track list itself may have changed.
  std::vector<int> TakeChangedTracks(bool* all);

private:
  // What an edit can change: the notes on their tracks and the tempo.
  struct Snapshot {
    std::vector<Map::TrackController_QV> tracks;
    std::vector<Map::TimingPoint_QV> timingPoints;
  };
  Snapshot Take();
  void Restore(Snapshot s);
  void BeforeChange();
  void AfterChange();
  void Touch(int track) { changed_.push_back(track); }
  NoteRef Insert(int track, const Map::IntegralNote_QV& group);
  int NewTrack(float trackValue);

  std::shared_ptr<Map::QvTqv> chart_;
  std::string path_;
  std::deque<Snapshot> undo_;
  std::vector<Snapshot> redo_;
  bool dirty_ = false;
  bool recovered_ = false;
  bool autosavePending_ = false;
  std::vector<int> changed_;
  bool allChanged_ = true;
};

}  // namespace QV::Editor
