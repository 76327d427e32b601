#include "game/playback/TrackController.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"

namespace Track {

namespace {

// Live notes of the queue in the order MakeTrackQV writes them.
std::vector<Note::NoteController*> NotesInSaveOrder(const NoteQueue* queue) {
  std::vector<Note::NoteController*> notes;
  if (!queue) return notes;
  for (const qv::Ref<Note::NoteController>& ref : queue->noteList)
    if (Note::NoteController* n = ref) notes.push_back(n);
  std::stable_sort(notes.begin(), notes.end(), [](const Note::NoteController* a, const Note::NoteController* b) {
    return a->note->JudgeTime < b->note->JudgeTime;
  });
  return notes;
}

}  // namespace

void TrackController::Start() { gameObject().SetName(std::to_string(trackKeyNum) + "_Track"); }

void TrackController::UpdateObject() {
  if (!UpdateTransformImplementation.empty()) UpdateTransformImplementation.Invoke(*this);
  notesInWorldSpace_ = transform().localToWorldMatrix() == glm::mat4(1.0f);
}

Map::TrackController_QV TrackController::MakeTrackQV() const {
  Map::TrackController_QV record;
  record.TrackKeyNum = trackKeyNum;
  record.TrackValue = trackValue;
  for (Note::NoteController* n : NotesInSaveOrder(noteQueue)) record.NoteList.push_back(n->MakeNoteQV());
  return record;
}

void TrackController::BindRecords(Map::TrackController_QV& record) {
  const std::vector<Note::NoteController*> notes = NotesInSaveOrder(noteQueue);
  for (std::size_t i = 0; i < notes.size() && i < record.NoteList.size(); ++i)
    notes[i]->note = &record.NoteList[i].MasterNote;
}

}  // namespace Track
