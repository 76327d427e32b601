#pragma once
#include <vector>

#include "game/chart/Note_QV.h"

namespace Map {

// A placed note and its followers. Only the master note is played; the
// followers are kept for the editor and written back untouched.
class IntegralNote_QV {
public:
  Note_QV MasterNote;
  std::vector<Note_QV> UnrealNotes;

  void AddUnrealNotes(Note_QV note) { UnrealNotes.push_back(std::move(note)); }

  bool operator==(const IntegralNote_QV&) const = default;
};

}  // namespace Map
