#pragma once
#include "game/playback/PlaySession.h"

namespace Note {

class NoteController;

// Where notes hand themselves over when their window opens and report their
// misses: the scene's touch controller. Notes reach it through Current so
// playback never depends on how touches are read.
class JudgeLine {
public:
  virtual ~JudgeLine() = default;
  virtual void TryJudge(NoteController* from) = 0;
  virtual void Miss(NoteController* from) = 0;

  // The scene's one judge line (the play session's); none outside a play.
  inline static JudgeLine*& Current = Main::PlaySession::Current().judgeLine;
};

}  // namespace Note
