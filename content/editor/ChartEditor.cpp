/*
 * Drives the editing screen: the play's own notes and tracks are laid flat on a board where x is
 * position and y is time, and clicks, drags and keys become edits of a document. A chart is opened
 * into the document before the scene starts, and Start claims it if the loader holds the same
 * chart. An edit changes the document first; AfterEdit then renews the grid and the scene objects
 * from it. The selection is kept as track and note indices, with a list of record pointers beside
 * it that is looked up again after each rebuild.
 */
#include "content/editor/ChartEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/playback/BondController.h"
#include "game/playback/MapLoadSO.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/QvoController.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/TrackController.h"
#include "game/playback/Util.h"
#include "game/widgets/control/PointerWorldPoint.h"
#include "game/widgets/main/MainSystem.h"

namespace QV::Editor {
namespace {

using Main::MainCommander;

const qv::Color kSelected(1.0f, 0.55f, 0.1f, 1);
const qv::Color kBar(0.75f, 0.8f, 0.95f, 0.55f);
const qv::Color kBeat(0.6f, 0.65f, 0.8f, 0.32f);
const qv::Color kStep(0.5f, 0.55f, 0.7f, 0.14f);
const qv::Color kTrack(0.35f, 0.75f, 1.0f, 0.35f);
const qv::Color kChosenTrack(0.45f, 0.9f, 1.0f, 0.8f);

// Down at any moment of this frame: a quick chord can press or let go of
// the modifier in the same frame as the key, and it still counts.
bool Held(qv::KeyCode a, qv::KeyCode b) {
  for (qv::KeyCode k : {a, b})
    if (qv::Input::GetKey(k) || qv::Input::GetKeyDown(k) || qv::Input::GetKeyUp(k)) return true;
  return false;
}
bool Ctrl() { return Held(qv::KeyCode::LeftControl, qv::KeyCode::RightControl); }
bool Shift() { return Held(qv::KeyCode::LeftShift, qv::KeyCode::RightShift); }

const char* KindName(int kind) {
  static const char* names[] = {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"};
  return kind >= 0 && kind < 6 ? names[kind] : "?";
}

}  // namespace

bool ChartEditor::OpenChart(const std::string& chartPath, std::string* error) {
  std::unique_ptr<EditorDocument> doc = EditorDocument::Open(chartPath, error);
  if (!doc) return false;
  // The loader is handed the document's own chart object, not a second reading of the file, and
  // Start relies on that to recognise it. If opening fails, the hand-over is left as it was.
  std::shared_ptr<Data::MapLoadSO> handOver = Data::MapLoadSO::Shared();
  handOver->map = doc->chart();
  handOver->filePath = chartPath;
  handed_ = std::move(doc);
  return true;
}

qv::Vector3 ChartEditor::WorldOf(float time, float position) {
  return qv::Vector3(position * UnitsPerValue, time * UnitsPerSecond, 0);
}

float ChartEditor::SnappedTime(float worldY) const {
  // Snapping comes before the bounds, so at either end of the song the result can be the bound
  // itself rather than a grid line.
  float t = grid_.Snap(worldY / UnitsPerSecond);
  const float lo = MainCommander::MinTime(), hi = MainCommander::MaxTime();
  // Before the song has loaded its length is unknown: only the start bounds.
  t = std::max(t, lo);
  if (hi > lo) t = std::min(t, hi);
  return t;
}

float ChartEditor::SnappedValue(float worldX) {
  const float v = std::round(worldX / UnitsPerValue / ValueStep) * ValueStep;
  // The clamp comes after the rounding, so a point beside the board lands on its edge.
  return std::clamp(v, MinValue, MaxValue);
}

float ChartEditor::Now() const { return MainCommander::TimeWithOffset(); }

// The last note counts with two seconds to spare: with a start of 0, a song end of 60 and a last
// note at 63, the length is 65. Only the last entry of each track is looked at, so the note lists
// must be in time order. The result is at least 1, which lets callers divide by it.
float ChartEditor::Length() const {
  float end = MainCommander::MaxTime();
  if (document_)
    for (const auto& t : document_->chart()->TrackQv)
      if (!t.NoteList.empty()) end = std::max(end, t.NoteList.back().MasterNote.JudgeTime + 2);
  return std::max(end - MainCommander::MinTime(), 1.0f);
}

void ChartEditor::Start() {
  std::shared_ptr<Map::QvTqv> chart = MainCommander::Map;
  if (!chart) return;  // the loader found nothing and went back to the list
  // Comparing the chart pointers tells whether the loader took the chart from OpenChart. A
  // document left from another opening is dropped by the reset below, and a new one is made around
  // what was loaded.
  if (handed_ && handed_->chart() == chart)
    document_ = std::move(handed_);
  else
    document_ = std::make_unique<EditorDocument>(chart, MainCommander::QvoPath);
  handed_.reset();
  grid_ = BeatGrid(chart->TimingPoints, 4);

  // These listener lists belong to the classes, not to this editor. Each Add here needs its Remove
  // in OnDestroy, or the list would go on calling an editor that is gone.
  Note::NoteController::EditorUpdateImplementation.Add(this, &ChartEditor::LayoutNote);
  Note::NoteController::MouseOverImplementation.Add(this, &ChartEditor::Hover);
  Track::TrackController::UpdateTransformImplementation.Add(this, &ChartEditor::LayoutTrack);
  MainCommander::EditModeUpdated.Add(this, &ChartEditor::OnEditMode);

  linePool_ = std::make_unique<QV::Utils::Pool::ObjectPoolQueue<qv::SpriteRenderer>>(gridLine, 96,
                                                                                     &transform());
  RefreshTracks();

  // The view of this chart set comes back as it was left.
  if (Main::MainSystem* hub = Main::MainSystem::main.get()) {
    // The view is stored by the name of the folder that holds the chart: "Song/hard.json" gives
    // "EditorView/Song", so charts in one folder share a view. The path must be set before the
    // existence check, which builds on messenger.path().
    hub->TargetAD = qv::Path::Combine(
        "EditorView", qv::Path::GetFileName(qv::Path::GetDirectoryName(document_->path())));
    hub->messenger.SetPath(hub->TargetAD);
    const bool seenBefore = qv::File::Exists(
        qv::Path::Combine(hub->messenger.path(), Main::Control::PMovement::FileName));
    hub->Init();
    // A first visit starts with the chart's beginning near the bottom.
    if (!seenBefore && camera)
      camera->transform().SetPosition(
          qv::Vector3(0, camera->orthographicSize() * 0.7f, camera->transform().position().z));
    // Later visits bring the song's time back with the view, to the spot a
    // first visit has time 0 at: the cursor shows, and play goes on from there.
    else if (camera)
      resumeAt_ = grid_.Snap(
          (camera->transform().position().y - camera->orthographicSize() * 0.7f) / UnitsPerSecond);
  }
  // The slider value is a fraction of Length: 0.5 on a chart of 120 s that starts at 0 seeks to 60
  // s.
  if (scrub)
    scrub->onValueChanged.Add([this](float v) { Seek(MainCommander::MinTime() + v * Length()); });
  if (kindChoice) kindChoice->AddListener([this](int i) { SetKind(i); });
  if (bpmField) bpmField->onEndEdit.Add([this](const std::string& text) { SetBpm(text); });
  if (trackChoice) trackChoice->AddListener([this](int i) { SetTrack(i); });
  // The mode may have been set before this listener was added, so the dropdown is matched to it
  // once here.
  OnEditMode(MainCommander::EditMode());
  if (document_->recovered())
    Status("Unsaved changes from last time were recovered from the autosave copy.");
  else
    Status("Click the board to place a note; Ctrl+drag selects; Ctrl+S saves.");
  RefreshTexts();
}

void ChartEditor::OnDestroy() {
  Note::NoteController::EditorUpdateImplementation.Remove(this, &ChartEditor::LayoutNote);
  Note::NoteController::MouseOverImplementation.Remove(this, &ChartEditor::Hover);
  Track::TrackController::UpdateTransformImplementation.Remove(this, &ChartEditor::LayoutTrack);
  MainCommander::EditModeUpdated.Remove(this, &ChartEditor::OnEditMode);
  // Closing the window or a crash of the scene: whatever is unsaved is in the copy.
  if (document_ && document_->autosavePending()) {
    if (qv::IoResult r = document_->WriteAutosave(); !r)
      qv::Debug::LogError("the autosave copy was not written: " + r.error);
  }
  if (Main::MainSystem* hub = Main::MainSystem::main.get()) hub->Save();
}

void ChartEditor::Status(const std::string& text) {
  if (statusLabel) statusLabel->SetText(text);
  qv::Debug::Log("editor: " + text);
}

// --- Layout of the chart on the board -------------------------------------

void ChartEditor::LayoutTrack(Track::TrackController& track) {
  // Tracks stand at the board's origin so their notes live in world units.
  qv::Transform& t = track.transform();
  t.SetLocalPosition(qv::Vector3(0, 0, 0));
  t.SetLocalRotation(qv::Quaternion::identity());
  t.SetLocalScale(qv::Vector3(1, 1, 1));
}

void ChartEditor::LayoutNote(Note::NoteController& note) {
  // The record's address serves as the note's identity, compared with the addresses in the
  // selected and dragged lists. It holds only until an edit moves the records.
  const Map::Note_QV* record = &*note.note;
  float time = record->JudgeTime, value = note.noteValue;
  if (draggingNotes_ &&
      std::binary_search(draggedRecords_.begin(), draggedRecords_.end(), record)) {
    // During a drag only the drawn place shifts. The record keeps its values until OnDragEnd
    // writes the move into the document.
    time += dragTime_;
    value += dragValue_;
  }
  qv::Transform& t = note.transform();
  t.SetRotation(qv::Quaternion::identity());
  t.SetLocalScale(qv::Vector3(NoteScale, NoteScale, 1));
  note.SetWorldPosition(WorldOf(time, value));
  if (Note::NoteSpriteController* sprite = note.noteSpriteController) {
    const bool chosen = std::binary_search(selected_.begin(), selected_.end(), record);
    sprite->isRandomVariations = false;
    const qv::Color c = chosen ? kSelected : qv::Color(1, 1, 1, 1);
    sprite->SetColor(c.r, c.g, c.b, 1);
  }
}

// The play's bars turn to face a camera behind the judgement circle and
// hide when shorter than a unit; on the board they lie flat between their
// two notes, however short or slanted, so a chain reads as one.
void ChartEditor::LayBond(Note::BondController& bond) {
  Note::NoteController* head = bond.bondHead;
  Note::NoteController* tail = bond.bondTail;
  if (!head || !tail) return;
  qv::Transform& t = bond.transform();
  const qv::Vector3 from = head->WorldPosition(), to = tail->WorldPosition();
  const qv::Vector3 along = to - from;
  const float d = along.magnitude();
  // Scaling to zero hides the bar without switching it off, so the next frame can show it again.
  // It also keeps two notes at the same point away from the angle and length below.
  if (!tail->BondAlive || d <= 0) {
    t.SetLocalScale(qv::Vector3(0, 0, 0));
    return;
  }
  t.SetPosition((from + to) * 0.5f);
  // The bar's length runs along its own y axis.
  constexpr float kDegrees = 57.29578f;
  // The angle is the turn away from straight up: along (0, 1) gives 0 degrees, and along (1, 0)
  // gives -90, which swings the y axis onto x.
  t.SetRotation(qv::Quaternion::Euler(0, 0, std::atan2(-along.x, along.y) * kDegrees));
  // Dividing by lengthT turns the distance into a scale: with lengthT 2 and notes 4 units apart
  // the y scale is 1.9.
  t.SetLocalScale(qv::Vector3(0.15f, d / bond.lengthT * 0.95f, 1));
}

void ChartEditor::LateUpdate() {
  if (!document_) return;
  // After every bar has laid itself out for the play this frame.
  for (const auto& track : MainCommander::tracks) {
    if (!track || !track->noteQueue) continue;
    Track::NoteQueue& queue = *track->noteQueue;
    for (const Track::NoteQueue::NoteList* list : {&queue.HoldList, &queue.DragList})
      for (const auto& n : *list)
        if (n && n->bondAfter) LayBond(*n->bondAfter);
  }
}

void ChartEditor::Hover(Note::NoteController& note) {
  const Map::Note_QV* record = &*note.note;
  char line[128];
  std::snprintf(line, sizeof line, "%s at %.3f s, position %g",
                KindName(static_cast<int>(record->Type)), record->JudgeTime, note.noteValue);
  hoverText_ = line;
  // The frame number dates the text. RefreshTexts shows it only in the frame it was written, so no
  // event is needed for the pointer leaving a note.
  hoverFrame_ = qv::Time::frameCount();
}

void ChartEditor::Rebuild(bool everything) {
  // The document names the tracks its edits touched, or reports through `all` that every track
  // must go. Only those tracks are torn down and made again, unless the caller asks for
  // everything, as Save does.
  bool all = false;
  const std::vector<int> changed = document_->TakeChangedTracks(&all);
  all = all || everything;
  auto& records = document_->chart()->TrackQv;
  // The scene's tracks are matched by TrackKeyNum, so the document's indices are turned into keys
  // first.
  std::vector<int32_t> keys;
  for (int t : changed)
    if (t >= 0 && t < static_cast<int>(records.size())) keys.push_back(records[t].TrackKeyNum);
  // The old notes point into records an edit may have moved: they stop at
  // once and go at the end of the frame.
  std::erase_if(MainCommander::tracks, [&](const qv::Ref<Track::TrackController>& t) {
    if (!t) return true;
    if (!all && std::find(keys.begin(), keys.end(), t->trackKeyNum) == keys.end()) return false;
    // Newest first: each note leaves the shared listener lists from their
    // end, where it is found at once, instead of being searched for.
    if (auto* queue = static_cast<Track::NoteQueue*>(t->noteQueue))
      for (auto n = queue->noteList.rbegin(); n != queue->noteList.rend(); ++n)
        if (*n) (*n)->gameObject().SetActive(false);
    t->gameObject().SetActive(false);
    qv::Destroy(&t->gameObject());
    return true;
  });
  MainCommander::notesByTime.clear();
  if (MainCommander* main = conductor.get())
    for (Map::TrackController_QV& record : records)
      if (all || std::find(keys.begin(), keys.end(), record.TrackKeyNum) != keys.end())
        main->InitializeTrack(record);
  // The records may have new addresses now, so the selection's pointers are looked up afresh from
  // its indices.
  selected_ = Records(selection_);
  RefreshTracks();
}

// A reference that finds no note is skipped, so the result can be shorter than `refs`. It is
// sorted by address, not by time, because LayoutNote searches these lists with binary_search.
std::vector<const Map::Note_QV*> ChartEditor::Records(const std::vector<NoteRef>& refs) {
  std::vector<const Map::Note_QV*> out;
  for (NoteRef r : refs)
    if (const Map::Note_QV* n = document_->Find(r)) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

void ChartEditor::RefreshTracks() {
  const auto& tracks = document_->chart()->TrackQv;
  // The upper bound is the track count itself, not one less: with 3 tracks, index 3 is the "+ New
  // track" entry.
  track_ = std::clamp(track_, 0, static_cast<int>(tracks.size()));
  if (trackChoice) {
    std::vector<std::string> options;
    for (const auto& t : tracks) {
      char line[64];
      std::snprintf(line, sizeof line, "Track %d (%g)", t.TrackKeyNum, t.TrackValue);
      options.emplace_back(line);
    }
    options.emplace_back("+ New track");
    trackChoice->ClearOptions();
    trackChoice->AddOptions(options);
    // A notifying set would run SetTrack, which calls this method again and adds a track when the
    // last entry is the one shown.
    if (qv::Dropdown* d = trackChoice->dropdown()) d->SetValueWithoutNotify(track_);
  }
  // A line up the board where each track stands.
  for (auto& line : trackLines_)
    if (line) qv::Destroy(line.get());
  trackLines_.clear();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    qv::GameObject* line = qv::Instantiate(gridLine, &transform());
    if (!line) break;
    auto* sr = line->GetComponent<qv::SpriteRenderer>();
    sr->SetColor(static_cast<int>(i) == track_ ? kChosenTrack : kTrack);
    // Each layer of the board has its own depth: 1 for the surface, 0.5 for the grid, 0.4 for
    // these lines, 0 for the notes and -0.2 for the cursor. A new layer has to fit into that
    // order.
    line->transform().SetPosition(qv::Vector3(tracks[i].TrackValue * UnitsPerValue, 0, 0.4f));
    line->transform().SetLocalScale(qv::Vector3(0.04f, 100000, 1));
    trackLines_.emplace_back(line);
  }
}

void ChartEditor::DrawGrid() {
  if (!camera || !linePool_) return;
  // The orthographic size is half the view's height in world units, so y - size is the bottom edge
  // and the whole view is 2 * size high.
  const float size = camera->orthographicSize();
  const float y = camera->transform().position().y;
  const float from = (y - size) / UnitsPerSecond, to = (y + size) / UnitsPerSecond;
  // Steps closer than a few pixels are left out, then beats, so a view
  // zoomed far out stays readable and cheap.
  const float pixelsPerSecond =
      UnitsPerSecond * static_cast<float>(qv::Screen::height()) / (2 * size);
  // The spacing is measured at the middle of the view and used for all of it, even if the tempo
  // changes inside the view.
  const float step = grid_.StepAt(y / UnitsPerSecond) * pixelsPerSecond;
  const float beat = step * static_cast<float>(grid_.division());
  grid_.Lines(from, to, lines_);
  std::size_t used = 0;
  // This is 1.5 pixels in world units, so lines look equally thick at every zoom: size 5 on a
  // screen 1000 pixels high gives 0.015.
  const float thickness = 1.5f * 2 * size / static_cast<float>(qv::Screen::height());
  for (const qv::Ref<qv::Transform>& column : columns)
    if (column) column->SetLocalScale(qv::Vector3(thickness, column->localScale().y, 1));
  for (const BeatGrid::Line& l : lines_) {
    // With division 4 and steps 5 pixels apart, beats are 20 apart, so the steps go and the beats
    // stay. Bar lines pass both tests at any zoom.
    if (!l.beat && step < 6) continue;
    if (!l.bar && beat < 6) continue;
    // Lines borrowed in earlier frames are used again in order, and the pool is asked only when
    // this frame needs more of them.
    if (used == shownLines_.size()) shownLines_.push_back(linePool_->PrepareObject());
    qv::SpriteRenderer* sr = shownLines_[used++].get();
    if (!sr) continue;
    sr->transform().SetPosition(qv::Vector3(0, l.time * UnitsPerSecond, 0.5f));
    sr->transform().SetLocalScale(
        qv::Vector3((MaxValue - MinValue) * UnitsPerValue, l.bar ? thickness * 2 : thickness, 1));
    sr->SetColor(l.bar ? kBar : l.beat ? kBeat : kStep);
  }
  // Lines left over go back to the pool from the end: if the last frame showed 40 and this one
  // needs 35, five are returned.
  while (shownLines_.size() > used) {
    linePool_->ReturnObject(shownLines_.back());
    shownLines_.pop_back();
  }
}

// --- Per frame -----------------------------------------------------------

void ChartEditor::Update() {
  if (!document_) return;
  // The remembered time waits for the clip, because Seek clamps to bounds that depend on the
  // song's length. Seek also clears resumeAt_, so this happens once.
  if (resumeAt_ && camera && SourcePlayer::SourcePlayer::Clip()) {
    const float at = *resumeAt_;
    // Seek carries the camera along with the jump, but the restored view is already in place, so
    // the eye is put back afterwards.
    const qv::Vector3 eye = camera->transform().position();
    Seek(at);
    camera->transform().SetPosition(eye);
  }
  // Keys are read before the time, so a seek or a play toggle made in this frame already shows in
  // `now`.
  ReadKeys();
  const float now = Now();
  // While the song plays the view rides along with it.
  if (MainCommander::IsPlay && camera && lastNow_ >= 0) {
    // The camera moves by the time passed, not to an absolute place, so a view panned by hand
    // during play keeps its distance from the cursor.
    qv::Transform& eye = camera->transform();
    eye.SetPosition(eye.position() + qv::Vector3(0, (now - lastNow_) * UnitsPerSecond, 0));
  }
  lastNow_ = now;
  if (cursor) {
    cursor->transform().SetPosition(qv::Vector3(0, now * UnitsPerSecond, -0.2f));
    const float size = camera ? camera->orthographicSize() : 5;
    cursor->transform().SetLocalScale(qv::Vector3((MaxValue - MinValue) * UnitsPerValue,
                                                  3.0f * 2 * size / qv::Screen::height(), 1));
  }
  if (surface) {
    const float start = MainCommander::MinTime();
    surface->SetPosition(qv::Vector3(0, start * UnitsPerSecond, 1));
    surface->SetLocalScale(
        qv::Vector3((MaxValue - MinValue) * UnitsPerValue, Length() * UnitsPerSecond, 1));
  }
  // Set without notifying, or the slider would call Seek every frame.
  if (scrub) scrub->SetValueWithoutNotify((now - MainCommander::MinTime()) / Length());
  DrawGrid();
  RefreshTexts();
  // The delay counts from the last edit, so a quick run of edits is written once, after it pauses.
  if (document_->autosavePending() &&
      qv::Time::realtimeSinceStartup() - lastChange_ >= AutosaveDelay) {
    if (qv::IoResult r = document_->WriteAutosave(); !r)
      Status("The autosave copy could not be written: " + r.error);
  }
}

void ChartEditor::ReadKeys() {
  // While the question about unsaved changes is open only Escape is read, so no other key edits
  // the chart behind it.
  if (confirmPanel && confirmPanel->activeSelf()) {
    if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) ConfirmStay();
    return;
  }
  const bool ctrl = Ctrl();
  const bool typing = bpmField && bpmField->isFocused();
  // The view's own keys (WASD, E, Z) stay out of the way of shortcuts and typing.
  if (view) view->SetEnabled(!ctrl && !typing);
  // Leaves Space, Backspace, Delete and the brackets to the text field. It has to come after the
  // line above, which switches the view's keys off while typing.
  if (typing) return;
  if (ctrl && qv::Input::GetKeyDown(qv::KeyCode::S)) Save();
  if (ctrl && qv::Input::GetKeyDown(qv::KeyCode::Z)) Shift() ? Redo() : Undo();
  if (ctrl && qv::Input::GetKeyDown(qv::KeyCode::Y)) Redo();
  if (qv::Input::GetKeyDown(qv::KeyCode::Space)) TogglePlay();
  if (qv::Input::GetKeyDown(qv::KeyCode::Delete) || qv::Input::GetKeyDown(qv::KeyCode::Backspace))
    DeleteSelection();
  if (qv::Input::GetKeyDown(qv::KeyCode::LeftBracket)) StepDivision(-1);
  if (qv::Input::GetKeyDown(qv::KeyCode::RightBracket)) StepDivision(1);
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) RequestLeave(ListSceneName);
  const float wheel = qv::Input::mouseScrollDelta().y;
  // A small wheel movement such as 0.3 rounds to 0, so at least one step is forced in its
  // direction; 2.6 gives three steps. Over the interface the wheel does not seek.
  if (wheel != 0 && !qv::EventSystem::PointerOverInterface())
    SeekSteps(wheel > 0 ? std::max(1, static_cast<int>(std::lround(wheel)))
                        : std::min(-1, static_cast<int>(std::lround(wheel))));
}

void ChartEditor::RefreshTexts() {
  const float len = Length();
  // This runs every frame, so each label remembers the value it last showed and is written again
  // only when that value differs.
  const int ms = static_cast<int>(std::lround(Now() * 1000));
  if (timeLabel && ms != shownMs_) {
    timeLabel->range = qv::Vector2(0, len * 1000);
    timeLabel->ItemValue = std::clamp(Now() / len, 0.0f, 1.0f);
    timeLabel->OnChange();
    shownMs_ = ms;
  }
  if (divisionLabel && grid_.division() != shownDivision_) {
    // ItemValue is a share of the label's range: with range.y at 16, a division of 4 is given as
    // 0.25.
    divisionLabel->ItemValue = static_cast<float>(grid_.division()) / divisionLabel->range.y;
    divisionLabel->OnChange();
    shownDivision_ = grid_.division();
  }
  if (titleLabel && static_cast<int>(document_->dirty()) != shownDirty_) {
    const std::string& p = document_->path();
    titleLabel->SetText(qv::Path::GetFileName(qv::Path::GetDirectoryName(p)) + " / " +
                        qv::Path::GetFileName(p) + (document_->dirty() ? "  (unsaved)" : ""));
    shownDirty_ = document_->dirty();
  }
  const float bpm = grid_.PointAt(Now()).Bpm;
  // A focused field is left alone, so a tempo being typed is not overwritten when the song passes
  // a tempo change.
  if (bpmField && !bpmField->isFocused() && bpm != shownBpm_) {
    bpmField->SetTextWithoutNotify(Item::UI::Appendage::ADS_Name::DecimalText(bpm));
    shownBpm_ = bpm;
  }
  std::size_t notes = 0;
  for (const auto& t : document_->chart()->TrackQv) notes += t.NoteList.size();
  if (infoLabel && hoverFrame_ == qv::Time::frameCount()) {
    infoLabel->SetText(hoverText_);
    showingHover_ = true;
    return;
  }
  if (showingHover_) {
    showingHover_ = false;
    // The largest size_t stands for "nothing shown", so the counts are written again after the
    // hover text has taken their place.
    shownNotes_ = static_cast<std::size_t>(-1);
  }
  // Both counts are folded into one number for the comparison: 250 notes with 3 selected give
  // 300250. The two stay apart while there are fewer than 100000 notes.
  if (infoLabel && notes + selection_.size() * 100000 != shownNotes_) {
    const Map::TimingPoint_QV& tp = grid_.PointAt(Now());
    char line[160];
    std::snprintf(line, sizeof line, "%g/4   %zu notes on %zu tracks   %zu selected", tp.Beat,
                  notes, document_->chart()->TrackQv.size(), selection_.size());
    infoLabel->SetText(line);
    shownNotes_ = notes + selection_.size() * 100000;
  }
}

// --- Pointer on the board ------------------------------------------------

NoteRef ChartEditor::NoteAt(qv::Vector3 world) {
  NoteRef best;
  // The reach is a square of PickRadius each way, whose corners lie at a squared distance of 2 *
  // PickRadius * PickRadius. Starting from that bound lets a note anywhere inside the square win.
  // With none in reach the default NoteRef comes back, which callers test as track < 0.
  float bestDistance = PickRadius * PickRadius * 2;
  const auto& tracks = document_->chart()->TrackQv;
  for (int t = 0; t < static_cast<int>(tracks.size()); ++t)
    for (int n = 0; n < static_cast<int>(tracks[t].NoteList.size()); ++n) {
      const qv::Vector3 at =
          WorldOf(tracks[t].NoteList[n].MasterNote.JudgeTime, document_->PositionOf({t, n}));
      const float dx = at.x - world.x, dy = at.y - world.y;
      if (std::fabs(dx) > PickRadius || std::fabs(dy) > PickRadius) continue;
      if (dx * dx + dy * dy < bestDistance) {
        bestDistance = dx * dx + dy * dy;
        best = {t, n};
      }
    }
  return best;
}

void ChartEditor::OnPointerDown(qv::PointerEventData& data) {
  if (!document_) return;
  pressWorld_ = Item::Control::PointerWorldPoint(transform(), data);
  // The note is looked up at the press because the pointer may have left it by the time a drag
  // begins.
  pressed_ = NoteAt(pressWorld_);
}

void ChartEditor::OnBoardClick(qv::Vector3 world) {
  if (!document_) return;
  const NoteRef hit = NoteAt(world);
  if (hit.track < 0) {
    Place(world, Shift());
    return;
  }
  // A click on a note chooses it; with Ctrl it joins or leaves the choice.
  auto it = std::find(selection_.begin(), selection_.end(), hit);
  if (Ctrl()) {
    if (it == selection_.end())
      selection_.push_back(hit);
    else
      selection_.erase(it);
  } else {
    selection_ = {hit};
  }
  selected_ = Records(selection_);
}

void ChartEditor::OnDragStart(qv::Vector3 world) {
  dragStartWorld_ = world;
  if (!document_ || pressed_.track < 0 || Ctrl()) return;
  // Pressing a note outside the selection drags that note alone; pressing one inside it drags the
  // whole selection.
  if (std::find(selection_.begin(), selection_.end(), pressed_) == selection_.end())
    selection_ = {pressed_};
  selected_ = Records(selection_);
  dragged_ = selection_;
  draggedRecords_ = selected_;
  draggingNotes_ = true;
  dragTime_ = dragValue_ = 0;
}

void ChartEditor::OnDragMove(qv::Vector3 delta) {
  if (!draggingNotes_) return;
  // The pressed note lands on the grid; the others keep their distance to it.
  const Map::Note_QV* lead = document_->Find(pressed_);
  if (!lead) return;
  // These are the stored values, which a drag leaves unchanged. The shift is worked out from them
  // on each move, so rounding does not add up along the way.
  const float t0 = lead->JudgeTime, v0 = document_->PositionOf(pressed_);
  // The drag only begins once the pointer has gone a few pixels; measure
  // from the press so the note stays under the pointer.
  const qv::Vector3 at = WorldOf(t0, v0) + (dragStartWorld_ + delta - pressWorld_);
  // On a 0.25 s grid starting at 0, a lead note at 1.00 pulled to 1.30 snaps to 1.25. The shift is
  // then 0.25 for every dragged note, whether or not the others sit on the grid.
  dragTime_ = SnappedTime(at.y) - t0;
  dragValue_ = SnappedValue(at.x) - v0;
}

void ChartEditor::OnDragEnd(qv::Vector3) {
  if (!draggingNotes_) return;
  draggingNotes_ = false;
  // A drag that ends where it began makes no edit.
  if (dragTime_ != 0 || dragValue_ != 0) {
    // Indices from before the move may no longer fit, so the selection becomes the references
    // MoveNotes returns. This must happen before AfterEdit, which looks them up.
    selection_ = document_->MoveNotes(dragged_, dragTime_, dragValue_);
    AfterEdit();
    char line[96];
    std::snprintf(line, sizeof line, "Moved %zu note%s by %+.3f s and %+g in position.",
                  selection_.size(), selection_.size() == 1 ? "" : "s", dragTime_, dragValue_);
    Status(line);
  }
  dragTime_ = dragValue_ = 0;
  dragged_.clear();
  draggedRecords_.clear();
}

void ChartEditor::OnBand(qv::Vector3 from, qv::Vector3 to) {
  // Without Control held the band is two zero points: nothing to choose.
  if (!document_ || draggingNotes_ || (from == qv::Vector3(0, 0, 0) && to == qv::Vector3(0, 0, 0)))
    return;
  // The band can be pulled in any direction, so its corners are put in order first. Notes exactly
  // on its edge count as inside.
  const float x0 = std::min(from.x, to.x), x1 = std::max(from.x, to.x);
  const float y0 = std::min(from.y, to.y), y1 = std::max(from.y, to.y);
  selection_.clear();
  const auto& tracks = document_->chart()->TrackQv;
  for (int t = 0; t < static_cast<int>(tracks.size()); ++t)
    for (int n = 0; n < static_cast<int>(tracks[t].NoteList.size()); ++n) {
      const qv::Vector3 at =
          WorldOf(tracks[t].NoteList[n].MasterNote.JudgeTime, document_->PositionOf({t, n}));
      if (at.x >= x0 && at.x <= x1 && at.y >= y0 && at.y <= y1) selection_.push_back({t, n});
    }
  selected_ = Records(selection_);
  Status(selection_.size() == 1 ? "1 note selected."
                                : std::to_string(selection_.size()) + " notes selected.");
}

// --- Edits ---------------------------------------------------------------

void ChartEditor::AfterEdit() {
  // Call this once the document has changed and selection_ is settled, since Rebuild looks the
  // selection up in the new records. It restarts the autosave delay and makes the grid anew in
  // case a tempo changed, keeping the chosen division.
  lastChange_ = qv::Time::realtimeSinceStartup();
  grid_ = BeatGrid(document_->chart()->TimingPoints, grid_.division());
  shownNotes_ = static_cast<std::size_t>(-1);
  Rebuild();
}

void ChartEditor::SetBpm(const std::string& text) {
  if (!document_) return;
  const float bpm = Util::FloatFromText(text, 0);
  // Written as !(bpm > 0) so that NaN is turned down too; bpm <= 0 would let it through.
  if (!(bpm > 0) || bpm > 10000) {
    Status("A tempo is a number of beats a minute above 0, not \"" + text + "\".");
    // No accepted tempo equals -1, so RefreshTexts puts the tempo in force back into the field
    // once it loses focus.
    shownBpm_ = -1;
    return;
  }
  if (document_->SetTempo(Now(), bpm)) {
    AfterEdit();
    Status("Tempo set to " + Item::UI::Appendage::ADS_Name::DecimalText(bpm) + " beats a minute.");
  }
}

void ChartEditor::Place(qv::Vector3 world, bool join) {
  if (!document_) return;
  const auto& tracks = document_->chart()->TrackQv;
  // With "+ New track" chosen this equals the track count, so there is no track to read a position
  // from and 0 is used.
  const int track = std::min(track_, static_cast<int>(tracks.size()));
  const float trackValue = track < static_cast<int>(tracks.size()) ? tracks[track].TrackValue : 0;
  Map::Note_QV note;
  note.JudgeTime = SnappedTime(world.y);
  // A note stores its position relative to its track: a click at 3 on a track standing at 2 stores
  // 1.
  note.TrackValue = SnappedValue(world.x) - trackValue;
  // The edit mode's number is used directly as the note type, so the two enums must agree on their
  // values.
  note.Type = static_cast<Map::NoteType>(static_cast<int>(MainCommander::EditMode()));
  const bool chained = note.Type == Map::NoteType::Hold || note.Type == Map::NoteType::Drag;
  if (join && chained && track < static_cast<int>(tracks.size()))
    for (const Map::IntegralNote_QV& g : tracks[track].NoteList)
      if (g.MasterNote.Type == note.Type && g.MasterNote.JudgeTime < note.JudgeTime)
        note.IsHoldBody = true;
  const NoteRef placed = document_->AddNote(track, note);
  if (placed.track < 0) return;
  // The note may have landed on a track that was not there before, so track_ follows it and the
  // next note goes to the same track.
  track_ = placed.track;
  selection_ = {placed};
  AfterEdit();
  char line[160];
  std::snprintf(line, sizeof line, "Placed a %s at %.3f s, position %g%s",
                KindName(static_cast<int>(note.Type)), note.JudgeTime, note.TrackValue + trackValue,
                note.IsHoldBody   ? ", joined to the one before it."
                : join && chained ? "; no earlier one on this track to join."
                : join            ? "; only a Hold or a Drag joins a chain."
                                  : ".");
  Status(line);
}

void ChartEditor::DeleteSelection() {
  if (!document_ || selection_.empty()) return;
  const std::size_t gone = document_->DeleteNotes(selection_);
  // The old indices may now fit other notes, so the selection is emptied before AfterEdit looks it
  // up. Undo and Redo clear it for the same reason.
  selection_.clear();
  AfterEdit();
  Status(gone == 1 ? "1 note deleted." : std::to_string(gone) + " notes deleted.");
}

void ChartEditor::Undo() {
  if (!document_ || !document_->Undo()) return;
  selection_.clear();
  AfterEdit();
  Status("Undone.");
}

void ChartEditor::Redo() {
  if (!document_ || !document_->Redo()) return;
  selection_.clear();
  AfterEdit();
  Status("Redone.");
}

qv::IoResult ChartEditor::Save() {
  if (!document_) return qv::IoResult::Failure("no chart is open");
  const qv::IoResult r = Data::QvoController::SaveQvo();
  // A failed save returns before MarkSaved, so the document still counts as changed, and
  // ConfirmSave sees the result and stays on this screen.
  if (!r) {
    Status("Not saved: " + r.error);
    return r;
  }
  document_->MarkSaved();
  // The loader rebuilt the chart's track list from the scene: start from it.
  selection_.clear();
  Rebuild(true);
  if (Main::MainSystem* hub = Main::MainSystem::main.get()) hub->Save();
  Status("Saved " + document_->path());
  return r;
}

void ChartEditor::TogglePlay() {
  // A resume time still waiting for the clip is dropped, or Update would later jump to it after
  // the user has pressed play.
  resumeAt_.reset();
  SourcePlayer::SourcePlayer::TogglePlay();
  lastNow_ = Now();
}

void ChartEditor::Seek(float chartTime) {
  resumeAt_.reset();
  const float lo = MainCommander::MinTime();
  // The upper bound comes from Length, so a seek can go past the end of the song when notes lie
  // beyond it.
  chartTime = std::clamp(chartTime, lo, lo + Length());
  // The old time must be read before the new one is set; the disarming and the camera move below
  // both depend on the difference.
  const float before = Now();
  MainCommander::SetTimeWithOffset(chartTime);
  // Notes jumped over are not heard: they are disarmed, so a seek forward
  // does not fire every hit sound in between (a seek back arms them again).
  if (chartTime > before)
    for (const qv::Ref<Track::TrackController>& t : MainCommander::tracks) {
      Track::NoteQueue* queue = t ? static_cast<Track::NoteQueue*>(t->noteQueue) : nullptr;
      if (!queue) continue;
      // A seek from 2 s to 5 s disarms every queued note at or before 5 s, including those before
      // 2 s.
      for (const qv::Ref<Note::NoteController>& n : queue->noteList)
        if (n && n->note->JudgeTime <= chartTime) n->_canPlay = false;
    }
  if (camera) {
    qv::Transform& eye = camera->transform();
    eye.SetPosition(eye.position() + qv::Vector3(0, (chartTime - before) * UnitsPerSecond, 0));
  }
  // The camera has already moved for this jump, so the next Update must not count it again.
  lastNow_ = chartTime;
}

void ChartEditor::SeekSteps(int steps) {
  // With 120 Bpm from 0 and division 4 a step is 0.125 s. One step from 1.06 gives 1.185, which
  // snaps to 1.125, the line after 1.0.
  const float now = Now();
  // From the grid line nearest now, so the cursor always rests on the grid.
  Seek(grid_.Snap(now + steps * grid_.StepAt(now)));
}

void ChartEditor::StepDivision(int direction) {
  const int* begin = std::begin(Divisions);
  const int* end = std::end(Divisions);
  const int* at = std::find(begin, end, grid_.division());
  // A division that is not in the list counts as standing at index 3 and steps from there. The
  // clamp makes a step past either end stay on the last entry reached.
  int index = at == end ? 3 : static_cast<int>(at - begin);
  index = std::clamp(index + direction, 0, static_cast<int>(std::size(Divisions)) - 1);
  grid_.SetDivision(Divisions[index]);
}

void ChartEditor::SetKind(int kind) {
  if (kind < 0 || kind > 5) return;
  MainCommander::SetEditMode(static_cast<MainCommander::EditModes>(kind));
}

// Sets the dropdown without notifying, since a notifying set would call SetKind and set the mode
// again.
void ChartEditor::OnEditMode(MainCommander::EditModes mode) {
  if (kindChoice)
    if (qv::Dropdown* d = kindChoice->dropdown()) d->SetValueWithoutNotify(static_cast<int>(mode));
}

void ChartEditor::SetTrack(int index) {
  if (!document_) return;
  const int tracks = static_cast<int>(document_->chart()->TrackQv.size());
  if (index >= tracks) {
    index = document_->AddTrack(0);
    // Set before AfterEdit, because the rebuild ends in RefreshTracks, which marks the chosen
    // track.
    track_ = index;
    AfterEdit();
    Status("A new track was added at position 0.");
    return;
  }
  track_ = std::max(0, index);
  RefreshTracks();
}

// --- Leaving -------------------------------------------------------------

void ChartEditor::RequestLeave(const std::string& scene) {
  if (document_ && document_->dirty() && confirmPanel) {
    // Holds the target while the question is open: ConfirmSave and ConfirmDiscard go there, and
    // ConfirmStay clears it.
    pendingScene_ = scene;
    confirmPanel->SetActive(true);
    return;
  }
  Go(scene);
}

void ChartEditor::ConfirmSave() {
  if (confirmPanel) confirmPanel->SetActive(false);
  if (Save()) Go(pendingScene_);
}

void ChartEditor::ConfirmDiscard() {
  if (confirmPanel) confirmPanel->SetActive(false);
  // Thrown away on purpose: the copy must not bring it back next time.
  if (document_) {
    // Deleting the file is not enough by itself, because OnDestroy writes a new copy while
    // autosavePending holds. The document is therefore marked as saved first.
    document_->MarkSaved();
    qv::File::Delete(EditorDocument::AutosavePath(document_->path()));
  }
  Go(pendingScene_);
}

void ChartEditor::ConfirmStay() {
  if (confirmPanel) confirmPanel->SetActive(false);
  pendingScene_.clear();
}

void ChartEditor::Go(const std::string& scene) {
  if (scene.empty()) return;
  // The name is checked before play is stopped, so an unknown scene leaves the editor running as
  // it was.
  if (!qv::SceneManager::IsRegistered(scene)) {
    Status("There is no screen named " + scene + ".");
    return;
  }
  if (MainCommander::IsPlay) SourcePlayer::SourcePlayer::TogglePlay();
  // The view is kept while its camera still exists.
  if (Main::MainSystem* hub = Main::MainSystem::main.get()) hub->Save();
  QV::GameUI::Global::TransitionManager::DoScene(scene, QV::GameUI::Global::SceneTable::Black);
}

}  // namespace QV::Editor
