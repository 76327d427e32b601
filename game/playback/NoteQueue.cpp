#include "game/playback/NoteQueue.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "game/playback/BondController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/TrackController.h"

namespace Track {

namespace {

const char* TypeName(Map::NoteType type) {
  switch (type) {
    case Map::NoteType::Tap: return "Tap";
    case Map::NoteType::Flick: return "Flick";
    case Map::NoteType::Slick: return "Slick";
    case Map::NoteType::Hold: return "Hold";
    case Map::NoteType::Drag: return "Drag";
    case Map::NoteType::Select: return "Select";
  }
  return "Tap";
}

bool IsPlayMode() {
  Main::MainCommander* main = Main::MainCommander::Main;
  return main && main->IsRealPlayer;
}

float TimeOf(const qv::Ref<Note::NoteController>& n) {
  const Note::NoteController* c = n;
  return c ? c->note->JudgeTime : 0.0f;
}

template <class List>
void SortByTime(List& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const qv::Ref<Note::NoteController>& a,
                      const qv::Ref<Note::NoteController>& b) { return TimeOf(a) < TimeOf(b); });
}

// Does the note keep the list in time order when it goes in at the end?
bool StaysSorted(const NoteQueue::NoteList& list, const Note::NoteController* next) {
  return list.empty() || TimeOf(list.back()) <= next->note->JudgeTime;
}

std::optional<qv::Template> BondTemplate(const char* path) {
  std::optional<qv::Template> t = qv::Resources::LoadTemplate(path);
  if (!t || !*t) qv::Debug::LogError(std::string("NoteQueue: no bond template \"") + path + "\"");
  return t;
}

}  // namespace

namespace {
using SleepingNote = Main::PlaySession::SleepingNote;
// Which sleeper wakes later: the heap keeps the next to wake on top. Of
// sleepers due together the one that fell asleep last wakes first.
bool WakesLater(const SleepingNote& a, const SleepingNote& b) {
  return a.wakeAt != b.wakeAt ? a.wakeAt > b.wakeAt : a.order < b.order;
}
}  // namespace

bool NoteQueue::Sleep(Note::NoteController* note, float wakeAt) {
  if (!note) return false;
  Main::PlaySession& session = Main::PlaySession::Current();
  std::vector<SleepingNote>& sleepers = session.sleepingNotes;
  // Room for every note of the play at once, made the first time: sleeping
  // must not allocate in the middle of a play.
  if (sleepers.capacity() == 0) {
    std::size_t notes = noteList.size() + 1;
    for (const qv::Ref<NoteQueue>& ref : session.queues)
      if (const NoteQueue* queue = ref; queue && queue != this) notes += queue->noteList.size();
    sleepers.reserve(notes);
  }
  if (sleepers.size() >= sleepers.capacity()) return false;
  // A heap, not a sorted list: the notes fall asleep in about time order,
  // each waking after the last, and putting every one in at the front of a
  // sorted list cost the square of the notes.
  sleepers.push_back(
      SleepingNote{wakeAt, session.sleepOrder++, qv::Ref<Note::NoteController>(note)});
  std::push_heap(sleepers.begin(), sleepers.end(), WakesLater);
  note->SetEnabled(false);
  return true;
}

void NoteQueue::WakeDue(float now) {
  std::vector<SleepingNote>& sleepers = Main::PlaySession::Current().sleepingNotes;
  while (!sleepers.empty() && sleepers.front().wakeAt <= now) {
    std::pop_heap(sleepers.begin(), sleepers.end(), WakesLater);
    if (Note::NoteController* n = sleepers.back().note) n->SetEnabled(true);
    sleepers.pop_back();
  }
}

void NoteQueue::UpdateObject() {
  // Nothing to do in play: the queue leaves the frame, so thousands of
  // tracks cost nothing.
  if (IsPlayMode()) SetEnabled(false);
}

TrackController* NoteQueue::Track() const { return GetComponent<TrackController>(); }

void NoteQueue::AddNotes(std::vector<Map::IntegralNote_QV>* noteList, NoteQueue& queue) {
  if (!noteList) return;
  for (Map::IntegralNote_QV& group : *noteList) queue.AddNote(group);
}

Note::NoteController* NoteQueue::AddNote(Map::IntegralNote_QV& group) {
  Map::Note_QV& master = group.MasterNote;
  if (master.VisibleNoteLength == 0) return nullptr;
  const std::string path =
      std::string(IsPlayMode() ? "Note/" : "Note_Prefab/") + TypeName(master.Type);
  std::optional<qv::Template> tmpl = qv::Resources::LoadTemplate(path);
  if (!tmpl || !*tmpl) {
    qv::Debug::LogError("NoteQueue: no note template \"" + path + "\"");
    return nullptr;
  }
  qv::GameObject* object = qv::Instantiate(*tmpl, &transform());
  Note::NoteController* nc = object ? object->GetComponent<Note::NoteController>() : nullptr;
  if (!nc) {
    qv::Debug::LogError("NoteQueue: the note template \"" + path + "\" has no NoteController");
    if (object) qv::Destroy(object);
    return nullptr;
  }
  object->SetName(std::to_string(Testindex));
  Testindex += 1;
  if (std::optional<Main::ChartNoteId> id = Main::PlaySession::Current().Locate(group))
    nc->note.Bind(*id);
  else
    nc->note.Keep(master);  // a group the play's chart does not hold
  noteList.emplace_back(nc);
  if (master.Type == Map::NoteType::Hold) {
    holdSorted_ = holdSorted_ && StaysSorted(HoldList, nc);
    HoldList.emplace_back(nc);
  } else if (master.Type == Map::NoteType::Drag) {
    dragSorted_ = dragSorted_ && StaysSorted(DragList, nc);
    DragList.emplace_back(nc);
  }
  MakeBond(nc);
  TimeD[master.JudgeTime] += 1;
  return nc;
}

void NoteQueue::MakeBond(Note::NoteController* catNc) {
  if (!holdSorted_) SortByTime(HoldList);
  if (!dragSorted_) SortByTime(DragList);
  holdSorted_ = dragSorted_ = true;
  if (!catNc) return;
  if (catNc->note->Type == Map::NoteType::Drag) {
    const std::optional<qv::Template> body = BondTemplate("Note/DragBody");
    MakeBond(DragList, body ? *body : qv::Template{}, catNc);
  } else if (catNc->note->Type == Map::NoteType::Hold) {
    const std::optional<qv::Template> body = BondTemplate("Note/HoldBody");
    MakeBond(HoldList, body ? *body : qv::Template{}, catNc);
  }
}

void NoteQueue::MakeBond(NoteList& bodyList, const qv::Template& bodyObject,
                         Note::NoteController* catNc) {
  if (!catNc) return;
  // The note joins its kind's list once; a note the list already holds
  // (AddNote put it there) is not added again.
  const bool listed = std::find_if(bodyList.rbegin(), bodyList.rend(),
                                   [catNc](const qv::Ref<Note::NoteController>& n) {
                                     return n.get() == catNc;
                                   }) != bodyList.rend();
  if (!listed) bodyList.emplace_back(catNc);
  if (!catNc->note->IsHoldBody) return;
  Note::NoteController* previous = nullptr;
  for (auto it = bodyList.rbegin(); it != bodyList.rend(); ++it) {
    Note::NoteController* n = *it;
    if (n && n->note->JudgeTime < catNc->note->JudgeTime) {
      previous = n;
      break;
    }
  }
  if (!previous) return;
  qv::GameObject* object = bodyObject ? qv::Instantiate(bodyObject) : nullptr;
  Note::BondController* bond = object ? object->GetComponent<Note::BondController>() : nullptr;
  if (!bond) {
    // Without a bar the chain cannot be drawn, but the note still plays.
    if (object) qv::Destroy(object);
    return;
  }
  bond->bondHead = previous;
  bond->bondTail = catNc;
  catNc->bondBefore = bond;
  if (Note::BondController* after = previous->bondAfter) {
    after->bondHead = catNc;
    catNc->bondAfter = after;
  }
  previous->bondAfter = bond;
}

void NoteQueue::BreakBond(Note::NoteController* it, bool joinMid) {
  if (!it) return;
  if (it->note->Type == Map::NoteType::Hold)
    BreakBond(HoldList, it, joinMid);
  else if (it->note->Type == Map::NoteType::Drag)
    BreakBond(DragList, it, joinMid);
}

void NoteQueue::BreakBond(NoteList& bodyList, Note::NoteController* catNc, bool joinMid) {
  if (!catNc) return;
  Note::BondController* after = catNc->bondAfter;
  Note::BondController* before = catNc->bondBefore;
  if (after && joinMid) {
    Note::NoteController* next = after->bondTail;
    if (before) {
      if (next) next->bondBefore = before;
      before->bondTail = next;
    } else if (next) {
      next->note->IsHoldBody = false;  // the next note heads the chain now
    }
    qv::Destroy(&after->gameObject());
  }
  if (before && (!joinMid || !after)) qv::Destroy(&before->gameObject());
  auto found =
      std::find_if(bodyList.begin(), bodyList.end(),
                   [catNc](const qv::Ref<Note::NoteController>& n) { return n.get() == catNc; });
  if (found != bodyList.end()) bodyList.erase(found);
}

void NoteQueue::FirstSetReadyToActivate() {
  if (IsPlayMode() && transform().childCount() > 0) {
    if (qv::Transform* lead = transform().GetChild(0)) qv::Destroy(&lead->gameObject());
  }
  Main::MainCommander* main = Main::MainCommander::Main;
  if (!IsInstantiateOver || !main || !main->IsUseMemoryPoolMode) return;
  auto key = [](const qv::Ref<Note::NoteController>& n) {
    const Note::NoteController* c = n;
    if (!c) return 0.0f;
    if (const Map::FlexibleFloat* first = c->note->TimeFloat.At(0)) return first->StartTime();
    return c->note->JudgeTime;
  };
  std::stable_sort(noteList.begin(), noteList.end(),
                   [&](const qv::Ref<Note::NoteController>& a,
                       const qv::Ref<Note::NoteController>& b) { return key(a) < key(b); });
}

Note::NoteController* NoteQueue::RealPlay_DynamicProcessManagement() {
  return SwitchOnFirstNotes();
}

Note::NoteController* NoteQueue::RealPlay_DynamicProcessManagement(int32_t index) {
  return SwitchOnNote(index);
}

void NoteQueue::RealPlay_DynamicProcessManagement(Note::NoteController* note) { NoteShown(note); }

void NoteQueue::RealPlay_DynamicProcessManagement_End(Note::NoteController* note) {
  NoteSettled(note);
}

Note::NoteController* NoteQueue::SwitchOnFirstNotes() {
  if (noteList.empty()) return nullptr;
  for (std::size_t i = 0; i < 2 && i < noteList.size(); ++i) {
    if (Note::NoteController* n = noteList[i]) {
      n->gameObject().SetActive(true);
      n->InstantiateSeting = false;
    }
  }
  return noteList[0];
}

Note::NoteController* NoteQueue::SwitchOnNote(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= noteList.size()) return nullptr;
  Note::NoteController* n = noteList[static_cast<std::size_t>(index)];
  if (!n) return n;
  n->gameObject().SetActive(true);
  // Switched on ahead, the note has to wait switched on: its predecessor
  // asks only once. A note that has not been seen waiting yet (one already
  // in view when the play starts brings it on in the very first frame)
  // would otherwise switch itself off on its first hidden frame, and the
  // rest of the queue would never come. Showing sets the flag again, so the
  // note still goes once it is done with.
  if (n->InstantiateNextSeting) n->InstantiateSeting = false;
  return n;
}

void NoteQueue::NoteShown(Note::NoteController* note) {
  if (!note) return;
  Main::MainCommander* main = Main::MainCommander::Main;
  if (main && main->IsUseMemoryPoolMode) SwitchOnNote(FindMine_All(note) + 1);
  note->InstantiateSeting = true;
}

void NoteQueue::NoteSettled(Note::NoteController* note) {
  if (IsPlayMode()) {
    // Notes are settled in about the order they come, so the search ends
    // near the front and the deque closes the gap from the nearer end.
    auto found =
        std::find_if(noteList.begin(), noteList.end(),
                     [note](const qv::Ref<Note::NoteController>& n) { return n.get() == note; });
    if (found != noteList.end()) noteList.erase(found);
  }
  Main::MainCommander* main = Main::MainCommander::Main;
  TrackController* track = Track();
  if (main && track) main->TestEnd(noteList.empty(), track->trackKeyNum);
}

namespace {

template <class List>
int32_t FirstIndexOf(const List& list, const Note::NoteController* note) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == note) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

int32_t NoteQueue::FindMine_All(const Note::NoteController* note) const {
  return FirstIndexOf(noteList, note);
}

int32_t NoteQueue::FindMine(const Note::NoteController* note) const {
  if (!note) return -1;
  if (note->note->Type == Map::NoteType::Drag) return FirstIndexOf(DragList, note);
  if (note->note->Type == Map::NoteType::Hold) return FirstIndexOf(HoldList, note);
  return FirstIndexOf(noteList, note);
}

void NoteQueue::TrySetMultiple() {
  for (const qv::Ref<Note::NoteController>& ref : noteList) {
    Note::NoteController* n = ref;
    if (!n) continue;
    auto it = TimeD.find(n->note->JudgeTime);
    if (it == TimeD.end() || it->second <= 1) continue;
    if (Note::NoteSpriteController* sprite = n->noteSpriteController) sprite->SetMultiple();
  }
}

}  // namespace Track
