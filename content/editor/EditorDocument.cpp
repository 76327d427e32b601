/*
 * Holds one chart in memory and makes edits undoable by copying all tracks and timing points
 * beforehand. An edit checks its input, calls BeforeChange, alters the chart and ends with
 * AfterChange, so a refused edit leaves no undo step. Notes are addressed by track and index,
 * which shift as notes come and go; adding and moving therefore return fresh refs. Touched tracks
 * gather until TakeChangedTracks collects them, while the autosave copy is preferred on opening
 * and removed by MarkSaved.
 */
#include "content/editor/EditorDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/io/File.h"

namespace QV::Editor {
namespace {

// Equal times count as newer, and so does any readable a when b has no readable time. An
// unreadable a never wins.
bool NewerThan(const std::string& a, const std::string& b) {
  std::error_code e1, e2;
  const auto ta = std::filesystem::last_write_time(a, e1);
  const auto tb = std::filesystem::last_write_time(b, e2);
  return !e1 && (e2 || ta >= tb);
}

}  // namespace

std::string EditorDocument::AutosavePath(const std::string& chartPath) {
  return chartPath + AutosaveSuffix;
}

EditorDocument::EditorDocument(std::shared_ptr<Map::QvTqv> chart, std::string path)
    : chart_(std::move(chart)), path_(std::move(path)) {}

std::unique_ptr<EditorDocument> EditorDocument::Open(const std::string& path, std::string* error) {
  const std::string copy = AutosavePath(path);
  if (qv::File::Exists(copy) && NewerThan(copy, path)) {
    Map::ChartParseResult r = Map::QvTqv::ParseWithFolderInfo(copy);
    if (r) {
      // The copy sits beside the chart, so its song resolves the same way.
      auto doc =
          std::make_unique<EditorDocument>(std::shared_ptr<Map::QvTqv>(std::move(r.map)), path);
      // The recovered content is not in the chart file yet, so the document starts dirty.
      // autosavePending_ is left alone because the copy on disk already holds this content.
      doc->dirty_ = doc->recovered_ = true;
      qv::Debug::Log("opened the unsaved changes kept in " + copy);
      return doc;
    }
    qv::Debug::LogWarning("the autosave copy " + copy + " does not read; opening the chart itself");
  }
  Map::ChartParseResult r = Map::QvTqv::ParseWithFolderInfo(path);
  if (!r) {
    if (error) *error = r.error ? r.error->ToString() : "cannot read " + path;
    return nullptr;
  }
  return std::make_unique<EditorDocument>(std::shared_ptr<Map::QvTqv>(std::move(r.map)), path);
}

// The pointer leads into the track's vector, so it must not be kept across an edit, which may move
// or remove the element.
Map::Note_QV* EditorDocument::Find(NoteRef ref) {
  if (ref.track < 0 || ref.track >= static_cast<int>(chart_->TrackQv.size()) || ref.note < 0)
    return nullptr;
  auto& list = chart_->TrackQv[ref.track].NoteList;
  return ref.note < static_cast<int>(list.size()) ? &list[ref.note].MasterNote : nullptr;
}

EditorDocument::Snapshot EditorDocument::Take() { return {chart_->TrackQv, chart_->TimingPoints}; }

// Both lists are replaced whole, so every track counts as changed.
void EditorDocument::Restore(Snapshot s) {
  allChanged_ = true;
  chart_->TrackQv = std::move(s.tracks);
  chart_->TimingPoints = std::move(s.timingPoints);
}

// Must run before the chart is touched, since it stores the state to return to. Past MaxUndo the
// oldest step is dropped, and a new edit ends the redo branch.
void EditorDocument::BeforeChange() {
  undo_.push_back(Take());
  if (undo_.size() > MaxUndo) undo_.pop_front();
  redo_.clear();
}

// dirty_ is about the chart file and autosavePending_ about the copy beside it; writing the copy
// clears only the second.
void EditorDocument::AfterChange() { dirty_ = autosavePending_ = true; }

// The binary search needs the list sorted by JudgeTime, and the caller must pass a valid track.
// With times 1, 2, 2, 3, a new note at 2 gets index 3.
NoteRef EditorDocument::Insert(int track, const Map::IntegralNote_QV& group) {
  auto& list = chart_->TrackQv[track].NoteList;
  // After every note of the same time, so notes placed together keep the
  // order they were placed in.
  auto at = std::upper_bound(
      list.begin(), list.end(), group.MasterNote.JudgeTime,
      [](float t, const Map::IntegralNote_QV& g) { return t < g.MasterNote.JudgeTime; });
  const int index = static_cast<int>(at - list.begin());
  list.insert(at, group);
  Touch(track);
  return {track, index};
}

// A note's value is relative to its track: 10 on a track at -25 gives -15. A ref that finds
// nothing gives 0, which is also a real position.
float EditorDocument::PositionOf(NoteRef ref) {
  const Map::Note_QV* n = Find(ref);
  return n ? n->TrackValue + chart_->TrackQv[ref.track].TrackValue : 0.0f;
}

// Reading clears the record, so a change is handed out once. Repeats are folded: 2, 0, 2 comes out
// as 0, 2.
std::vector<int> EditorDocument::TakeChangedTracks(bool* all) {
  *all = allChanged_;
  allChanged_ = false;
  std::vector<int> out;
  out.swap(changed_);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Takes no snapshot itself, so that AddNote can add a track and its first note as one undo step.
int EditorDocument::NewTrack(float trackValue) {
  allChanged_ = true;
  // The lowest key no track uses, as the conductor numbers a new track.
  std::vector<int32_t> keys;
  for (const auto& t : chart_->TrackQv) keys.push_back(t.TrackKeyNum);
  std::sort(keys.begin(), keys.end());
  // As the keys are sorted, key steps past each match and stops at the first gap: 0, 1, 3 gives 2.
  int32_t key = 0;
  for (int32_t k : keys)
    if (k == key) ++key;
  Map::TrackController_QV track;
  track.TrackKeyNum = key;
  track.TrackValue = trackValue;
  chart_->TrackQv.push_back(std::move(track));
  return static_cast<int>(chart_->TrackQv.size()) - 1;
}

int EditorDocument::AddTrack(float trackValue) {
  BeforeChange();
  const int index = NewTrack(trackValue);
  AfterChange();
  return index;
}

NoteRef EditorDocument::AddNote(int track, const Map::Note_QV& note) {
  const int tracks = static_cast<int>(chart_->TrackQv.size());
  if (track < 0 || track > tracks) return {};
  BeforeChange();
  // An index equal to the track count asks for a new track.
  if (track == tracks) track = NewTrack(0);
  Map::IntegralNote_QV group;
  group.MasterNote = note;
  group.MasterNote.ParentTrackKeyNum = chart_->TrackQv[track].TrackKeyNum;
  const NoteRef ref = Insert(track, group);
  AfterChange();
  return ref;
}

NoteRef EditorDocument::MoveNote(NoteRef ref, float time, float trackValue) {
  if (!Find(ref)) return {};
  BeforeChange();
  auto& list = chart_->TrackQv[ref.track].NoteList;
  // The whole group is copied out before the erase, so whatever else it carries moves with its
  // master note.
  Map::IntegralNote_QV group = list[ref.note];
  list.erase(list.begin() + ref.note);
  Touch(ref.track);
  // A note that moves keeps no time animation: it was pinned to the old time.
  group.MasterNote.JudgeTime = time;
  group.MasterNote.TimeFloat = {};
  group.MasterNote.TrackValue = trackValue;
  const NoteRef moved = Insert(ref.track, group);
  AfterChange();
  return moved;
}

// The result follows the order of refs with invalid and repeated ones left out, so it can be
// shorter than the input. The whole move is one undo step.
std::vector<NoteRef> EditorDocument::MoveNotes(const std::vector<NoteRef>& refs, float deltaTime,
                                               float deltaPosition) {
  std::vector<NoteRef> valid;
  for (NoteRef r : refs)
    if (Find(r) && std::find(valid.begin(), valid.end(), r) == valid.end()) valid.push_back(r);
  if (valid.empty()) return {};
  BeforeChange();
  // Take every moved group out first (back to front, so places do not
  // shift), then put each back at its new time.
  std::vector<std::pair<int, Map::IntegralNote_QV>> moving;
  std::vector<NoteRef> order = valid;
  std::sort(order.begin(), order.end());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto& list = chart_->TrackQv[it->track].NoteList;
    moving.emplace_back(it->track, list[it->note]);
    list.erase(list.begin() + it->note);
    Touch(it->track);
  }
  // The groups were taken out back to front; reversing them makes moving[i] belong to order[i]
  // again, and notes of equal time go back in their old order.
  std::reverse(moving.begin(), moving.end());
  std::vector<NoteRef> placed(valid.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    Map::IntegralNote_QV group = moving[i].second;
    group.MasterNote.JudgeTime += deltaTime;
    group.MasterNote.TimeFloat = {};
    group.MasterNote.TrackValue += deltaPosition;
    const NoteRef at = Insert(moving[i].first, group);
    // Places taken earlier in the same track move up behind a new one.
    for (std::size_t j = 0; j < i; ++j) {
      // placed follows the caller's order, not the sorted one, so the ref is looked up in valid to
      // find its slot. An earlier place 3 becomes 4 when the new group lands at 3 or before.
      NoteRef& earlier = placed[std::find(valid.begin(), valid.end(), order[j]) - valid.begin()];
      if (earlier.track == at.track && earlier.note >= at.note) ++earlier.note;
    }
    placed[std::find(valid.begin(), valid.end(), order[i]) - valid.begin()] = at;
  }
  AfterChange();
  return placed;
}

std::size_t EditorDocument::DeleteNotes(std::vector<NoteRef> refs) {
  refs.erase(std::remove_if(refs.begin(), refs.end(), [&](NoteRef r) { return !Find(r); }),
             refs.end());
  std::sort(refs.begin(), refs.end());
  // A repeated ref would otherwise erase a second note, the one that slid into the freed place.
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  if (refs.empty()) return 0;
  BeforeChange();
  // Back to front, so the places still to remove do not shift.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    auto& list = chart_->TrackQv[it->track].NoteList;
    list.erase(list.begin() + it->note);
    Touch(it->track);
  }
  AfterChange();
  return refs.size();
}

bool EditorDocument::SetTempo(float time, float bpm) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(bpm > 0) || !std::isfinite(bpm)) return false;
  BeforeChange();
  auto& points = chart_->TimingPoints;
  if (points.empty()) points.push_back(Map::TimingPoint_QV::Default());
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
  // Finds the last point at or before time: with points at 0, 10 and 20, time 12 picks the one at
  // 10. A time before the first point picks the first. The tempo of that point is changed in
  // place; no point is added at time.
  std::size_t i = 0;
  while (i + 1 < points.size() && points[i + 1].Time <= time) ++i;
  points[i].Bpm = bpm;
  AfterChange();
  return true;
}

// Stores the present state for Redo before overwriting it. BeforeChange is not used here, as it
// would clear redo_.
bool EditorDocument::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(Take());
  Restore(std::move(undo_.back()));
  undo_.pop_back();
  AfterChange();
  return true;
}

// Needs no MaxUndo check: Redo only gives back steps that Undo took off, so undo_ cannot outgrow
// its earlier size.
bool EditorDocument::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(Take());
  Restore(std::move(redo_.back()));
  redo_.pop_back();
  AfterChange();
  return true;
}

// Call this only after the chart file has been written, because it deletes the copy that holds the
// unsaved work. A failed delete is logged and does not undo the saved state.
void EditorDocument::MarkSaved() {
  dirty_ = autosavePending_ = recovered_ = false;
  const std::string copy = AutosavePath(path_);
  if (qv::File::Exists(copy) && !qv::File::Delete(copy))
    qv::Debug::LogWarning("could not remove the autosave copy " + copy);
}

qv::IoResult EditorDocument::WriteAutosave() {
  if (!autosavePending_) return qv::IoResult::Success();
  qv::IoResult r = qv::File::WriteAllText(AutosavePath(path_), chart_->Save());
  // A failed write keeps the flag set, so the next call tries again.
  if (r) autosavePending_ = false;
  return r;
}

}  // namespace QV::Editor
