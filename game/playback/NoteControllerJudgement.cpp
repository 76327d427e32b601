// How a note in play is judged: handed to the judge line when its window
// opens, given up when it closes, and settled once by whichever comes first
// of a judgement and a miss. The conductor turns each into live score.
#include <cmath>

#include "game/play/PlayConstants.h"
#include "game/playback/JudgeLine.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"

namespace Note {

void NoteController::TryJudge(Base::Carrier& c) {
  if (JudgeLine::Current) JudgeLine::Current->TryJudge(this);
  missCarrier_->state = Base::State::Active;
  Add(this, &NoteController::TryMiss, missCarrier_);
  c.state = Base::State::Destroy;
}

void NoteController::TryMiss(Base::Carrier& c) {
  // Settled already: the check has nothing left to do.
  if (!_canPlay) {
    c.state = Base::State::Destroy;
    return;
  }
  if (Main::MainCommander::TimeWithOffset() >= note->NoteTime() + Bad) {
    Missed();
    c.state = Base::State::Destroy;
  }
}

void NoteController::Missed() {
  if (!_canPlay) return;
  _canPlay = false;
  if (Main::MainCommander* main = Main::MainCommander::Main)
    main->GetJudgeTimeOrMiss(QV::Gameplay::PlayConstants::MissDeviation);
  if (JudgeLine::Current) JudgeLine::Current->Miss(this);
  if (IsRealPlay)
    if (Track::NoteQueue* queue = NoteQueue()) queue->RealPlay_DynamicProcessManagement_End(this);
}

void NoteController::Judged(int32_t deviation) {
  if (!_canPlay) return;
  _canPlay = false;
  if (Main::MainCommander* main = Main::MainCommander::Main) main->GetJudgeTimeOrMiss(deviation);
  if (std::fabs(static_cast<float>(deviation)) < QV::Gameplay::PlayConstants::GoodMs)
    Judged(*carrier);
  if (IsRealPlay)
    if (Track::NoteQueue* queue = NoteQueue()) queue->RealPlay_DynamicProcessManagement_End(this);
}

}  // namespace Note

namespace Main {

void MainCommander::GetJudgeTimeOrMiss(int32_t deviation) {
  if (!UIoutput) return;
  const int32_t perNote = 1000000 / (NoteSum == 0 ? 1 : NoteSum);
  const float m = std::fabs(static_cast<float>(deviation));
  bool isWarning = false;
  bool isGoodWaring = false;
  using Rules = QV::Gameplay::PlayConstants;
  if (m < Rules::BestMs) {
    Score += perNote;
    Combo += 1;
  } else if (m < Rules::GoodMs) {
    Combo += 1;
    Score +=
        static_cast<int32_t>((m - Rules::BestMs) / Rules::BestMs * static_cast<float>(perNote));
    isGoodWaring = true;
  } else {
    Combo = 0;
    isWarning = true;
  }
  JudgedDeviation.push_back(deviation);
  UIoutput(deviation, isWarning, isGoodWaring, Combo, Score);
}

}  // namespace Main
