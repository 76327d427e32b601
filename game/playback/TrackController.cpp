#include "game/playback/TrackController.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"

namespace Track {

std::vector<Note::NoteController*> TrackController::SaveOrder() const {
  std::vector<Note::NoteController*> notes;
  const NoteQueue* queue = noteQueue;
  if (!queue) return notes;
  for (const qv::Ref<Note::NoteController>& ref : queue->noteList)
    if (Note::NoteController* n = ref) notes.push_back(n);
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Note::NoteController* a, const Note::NoteController* b) {
                     return a->note->JudgeTime < b->note->JudgeTime;
                   });
  return notes;
}

void TrackController::Start() { gameObject().SetName(std::to_string(trackKeyNum) + "_Track"); }

void TrackController::UpdateObject() {
  if (!UpdateTransformImplementation.empty()) {
    UpdateTransformImplementation.Invoke(*this);
    TakeWorldSpace();
    return;
  }
  // Nothing moves a track in play: it leaves the frame, and the first of its
  // notes to ask each frame takes the matrix instead. A track with no note
  // in the air costs nothing.
  Main::MainCommander* main = Main::MainCommander::Main;
  if (main && main->IsRealPlayer) SetEnabled(false);
}

namespace {
// Every transform from here to the root leaves things where they are. Read
// from the parts, which costs a few compares where the matrix chain costs a
// product per level, for every track with a note in the air, every frame.
bool PlainlyUntransformed(const qv::Transform* t) {
  for (; t; t = t->parent()) {
    const qv::Vector3 p = t->localPosition(), s = t->localScale();
    const qv::Quaternion q = t->localRotation();
    if (p.x != 0 || p.y != 0 || p.z != 0 || s.x != 1 || s.y != 1 || s.z != 1 || q.x != 0 ||
        q.y != 0 || q.z != 0 || q.w != 1)
      return false;
  }
  return true;
}
}  // namespace

void TrackController::TakeWorldSpace() const {
  // Parts that are not plainly the identity may still multiply out to it.
  notesInWorldSpace_ =
      PlainlyUntransformed(&transform()) || transform().localToWorldMatrix() == glm::mat4(1.0f);
  worldSpaceFrame_ = qv::Time::frameCount();
}

Map::TrackController_QV TrackController::MakeTrackQV() const {
  Map::TrackController_QV record;
  record.TrackKeyNum = trackKeyNum;
  record.TrackValue = trackValue;
  for (Note::NoteController* n : SaveOrder()) record.NoteList.push_back(n->MakeNoteQV());
  return record;
}

void TrackController::BindRecords(int32_t trackIndex,
                                  const std::vector<Note::NoteController*>& order) {
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i]->note.Bind(Main::ChartNoteId{trackIndex, static_cast<int32_t>(i), -1});
}

}  // namespace Track
