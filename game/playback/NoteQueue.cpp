#include "game/playback/NoteQueue.h"

#include "game/playback/MainCommander.h"

namespace Track {

void NoteQueue::Start() { Main::MainCommander::queues.emplace_back(this); }

void NoteQueue::AddNotes(std::vector<Map::IntegralNote_QV>* noteList, NoteQueue& queue) {
  if (!noteList) return;
  for (Map::IntegralNote_QV& group : *noteList) queue.AddNote(group);
}

}  // namespace Track
