// The conductor's editing hooks, used only by the chart editor.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/TrackController.h"

namespace Main {

namespace {

// Keeps either map dimension within 0.1 to 20, so 0 becomes 0.1 and 25 becomes 20.
float ClampSize(float value) { return std::clamp(value, 0.1f, 20.0f); }

void ShowMultiple(Note::NoteController* note) {
  if (note && note->noteSpriteController) note->noteSpriteController->SetMultiple();
}

void ShowSingle(Note::NoteController* note) {
  if (note && note->noteSpriteController) note->noteSpriteController->SetSingle();
}

}  // namespace

void MainCommander::SetEditMode(EditModes value) {
  // Listeners run before the session stores the mode: one that reads editMode here still sees the
  // previous value and must use the argument.
  EditModeUpdated.Invoke(value);
  PlaySession::Current().editing.editMode = static_cast<int32_t>(value);
}

float MainCommander::SizeX() { return Map ? Map->MainQv.Size[0] : 0.0f; }
float MainCommander::SizeY() { return Map ? Map->MainQv.Size[1] : 0.0f; }

void MainCommander::SetSizeX(float value) {
  if (Map) Map->MainQv.Size[0] = ClampSize(value);
  // Raised even without a map, so listeners can't assume that one is loaded.
  UpdateTransforms.Invoke();
}

void MainCommander::SetSizeY(float value) {
  if (Map) Map->MainQv.Size[1] = ClampSize(value);
  UpdateTransforms.Invoke();
}

float MainCommander::MinTime() { return Map ? Map->MainQv.TimeOffset : 0.0f; }

// Shifted by the same offset as MinTime, so the span stays the audio's length: 120 long with
// offset 2 runs from 2 to 122.
float MainCommander::MaxTime() { return Map ? AudioLength() + Map->MainQv.TimeOffset : 0.0f; }

float MainCommander::Width() { return static_cast<float>(qv::Screen::width()); }
float MainCommander::Height() { return static_cast<float>(qv::Screen::height()); }

int32_t MainCommander::MaxTrackNum() {
  int32_t highest = 0;
  bool any = false;
  for (const qv::Ref<Track::TrackController>& t : tracks) {
    if (!t) continue;
    // The first live track sets the start value, so negative numbers count too; keys 0, 1 and 4
    // give 5, one past the highest and not a count.
    highest = any ? std::max(highest, t->trackKeyNum) : t->trackKeyNum;
    any = true;
  }
  return any ? highest + 1 : 0;
}

// Finds the lowest free number by walking keys and i in step, which needs live tracks sorted by
// distinct, non-negative trackKeyNum. Keys 0, 1, 3 give 2; without a gap it returns the next
// number.
int32_t MainCommander::VacantTrackNum() {
  int32_t i = 0;
  for (const qv::Ref<Track::TrackController>& t : tracks) {
    if (!t) continue;  // dead tracks wait at the end to be cleared with the scene
    if (t->trackKeyNum > i) return i;
    ++i;
  }
  return i;
}

void MainCommander::SetTimeWithOffset(float value) {
  const float offset = Map ? Map->MainQv.TimeOffset : 0.0f;
  // With a map offset of 2 and a GlobalOffset of 0.5, value 10 seeks to 11.5.
  SourcePlayer::SourcePlayer::ChangeTimeTick(offset + value - Global->GlobalOffset);
}

void MainCommander::AddNoteByTime(Note::NoteController* note) {
  if (!note) return;
  std::vector<qv::Ref<Note::NoteController>>& list = notesByTime[note->note->JudgeTime];
  list.emplace_back(note);
  // The first note was alone until now and still shows as single; a third note finds the earlier
  // ones already switched.
  if (list.size() == 2) ShowMultiple(list.front());
  if (list.size() > 1) ShowMultiple(note);
}

void MainCommander::DeleteNoteByTime(Note::NoteController* note) {
  if (!note) return;
  ShowSingle(note);
  // Looks the note up by its current JudgeTime, so remove it before changing that time, or its old
  // entry stays behind.
  auto found = notesByTime.find(note->note->JudgeTime);
  if (found == notesByTime.end()) return;
  std::vector<qv::Ref<Note::NoteController>>& list = found->second;
  auto it = std::find_if(list.begin(), list.end(), [note](const qv::Ref<Note::NoteController>& n) {
    return n.get() == note;
  });
  if (it != list.end()) list.erase(it);
  if (list.size() == 1) ShowSingle(list.front());
}

void MainCommander::ReadEditKeys() {
  if (qv::EventSystem::PointerOverInterface()) return;
  static constexpr std::array<std::pair<qv::KeyCode, EditModes>, 6> kKeys = {{
      {qv::KeyCode::Alpha1, EditModes::Select},
      {qv::KeyCode::Alpha2, EditModes::Tap},
      {qv::KeyCode::Alpha3, EditModes::Slick},
      {qv::KeyCode::Alpha4, EditModes::Flick},
      {qv::KeyCode::Alpha5, EditModes::Hold},
      {qv::KeyCode::Alpha6, EditModes::Drag},
  }};
  // Table order decides when several keys go down in one frame: the first match wins.
  for (const auto& [key, mode] : kKeys) {
    if (qv::Input::GetKeyDown(key)) {
      SetEditMode(mode);
      return;
    }
  }
}

}  // namespace Main
