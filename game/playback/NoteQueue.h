#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/chart/IntegralNote_QV.h"
#include "game/playback/PlaySession.h"
#include "game/playback/UnderlyingObject.h"

namespace Note {
class NoteController;
}

namespace Track {

class TrackController;

// Owns the runtime notes of one track: places one note per group, keeps
// them in order, chains Hold and Drag bodies with bonds, counts notes that
// share a time, switches notes on ahead of time in memory-pool mode and
// tells the conductor when it has run out.
class NoteQueue : public Base::UnderlyingObject {
public:
  using NoteList = std::vector<qv::Ref<Note::NoteController>>;
  // In play the notes leave it as they are judged, nearly always from the
  // front: a deque lets them go without moving the rest of the track's notes.
  using LiveNoteList = std::deque<qv::Ref<Note::NoteController>>;

  // Notes made so far; names the note objects "0", "1", ...
  int32_t Testindex = 0;
  LiveNoteList noteList;
  // The track's Hold (Drag) notes, each once, by time.
  NoteList HoldList;
  NoteList DragList;

  // Enables the activation-order sort of FirstSetReadyToActivate; nothing changes it.
  static constexpr bool IsInstantiateOver = true;
  // Master notes created per exact JudgeTime, across every queue of the play;
  // cleared when a conductor starts in play mode.
  inline static std::map<float, int32_t>& TimeD = Main::PlaySession::Current().notesPerTime;

  // In play a queue has nothing to do in a frame: it leaves it.
  void UpdateObject() override;

  // Play mode: a note waiting to show leaves the frame until `wakeAt` (chart
  // time), well before it could show or be judged. False when it stays awake.
  bool Sleep(Note::NoteController* note, float wakeAt);
  // Wakes the play's sleeping notes whose time has come by `now`. One
  // schedule for the whole play, kept by the conductor: a queue watching its
  // own sleepers made 16,000 tracks cost a pass over 16,000 queues a frame.
  static void WakeDue(float now);

  // Places every group of the list in order. The groups stay owned by the
  // chart: the notes made from them refer to them.
  static void AddNotes(std::vector<Map::IntegralNote_QV>* noteList, NoteQueue& queue);

  // One group becomes one runtime note, or none when it is not placed.
  virtual Note::NoteController* AddNote(Map::IntegralNote_QV& note);

  void MakeBond(Note::NoteController* catNc);
  static void MakeBond(NoteList& bodyList, const qv::Template& bodyObject,
                       Note::NoteController* catNc);
  // Editing: takes a chained note out of its kind list with its bonds;
  // joinMid joins its neighbours to each other.
  void BreakBond(Note::NoteController* it, bool joinMid);
  static void BreakBond(NoteList& bodyList, Note::NoteController* catNc, bool joinMid);

  // Right after the queue is filled.
  virtual void FirstSetReadyToActivate();
  // The four jobs of activation ahead of time, under the names the rest of
  // the play code knows them by:
  // right after the track is built, in memory-pool mode: SwitchOnFirstNotes;
  virtual Note::NoteController* RealPlay_DynamicProcessManagement();
  // SwitchOnNote;
  Note::NoteController* RealPlay_DynamicProcessManagement(int32_t index);
  // on a note's first shown frame: NoteShown;
  void RealPlay_DynamicProcessManagement(Note::NoteController* note);
  // when a note is judged or missed in play: NoteSettled.
  void RealPlay_DynamicProcessManagement_End(Note::NoteController* note);

  // Switches on the first two notes; returns the first, none for an empty queue.
  Note::NoteController* SwitchOnFirstNotes();
  // Switches on the note at index; none when there is no such note.
  Note::NoteController* SwitchOnNote(int32_t index);
  // A note shows for the first time: in memory-pool mode the note after it
  // is switched on, so it is ready when its turn comes.
  void NoteShown(Note::NoteController* note);
  // A note is done with in play: it leaves the queue, and the conductor
  // hears whether the queue has run out.
  void NoteSettled(Note::NoteController* note);

  int32_t FindMine_All(const Note::NoteController* note) const;
  int32_t FindMine(const Note::NoteController* note) const;

  // Notes that share their time with another note show it.
  virtual void TrySetMultiple();

  TrackController* Track() const;

private:
  // A list stays sorted until a note goes in behind a later one; only then
  // does the bond step have to sort it again.
  bool holdSorted_ = true;
  bool dragSorted_ = true;
};

}  // namespace Track
