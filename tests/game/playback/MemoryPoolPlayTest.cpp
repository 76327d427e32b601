#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/judgement/TouchController.h"
#include "game/play/PlayConstants.h"
#include "tests/game/playback/NotesFixture.h"

using Main::MainCommander;
using Note::NoteController;
using playback_test::NotesFixture;

namespace {

// Whole plays in memory-pool mode, where notes far ahead are switched off
// and each note switches on the one after it as it first shows.
class MemoryPoolPlayTest : public NotesFixture {
protected:
  // `count` notes on one track, `spacing` seconds apart from `first` on:
  // taps, or with `chained` a mix where every fourth pair is a Hold or a
  // Drag chain of two.
  void StartPlay(int count, float first, float spacing, bool autoHit, bool chained = false) {
    if (autoHit) {
      touch = cameraObject->AddComponent<Message::TouchController>();
      touch->TS = Message::TouchController::TouchState::InTest;
      touch->IsDebug = false;
    }
    conductor = MakeConductor(true);
    conductor->IsUseMemoryPoolMode = true;
    // Judgements are only counted with a play screen listening.
    conductor->UIoutput = [this](int32_t, bool, bool, int32_t, int32_t) { ++shown; };
    auto map = Chart();
    Map::TrackController_QV track;
    for (int i = 0; i < count; ++i) {
      Map::IntegralNote_QV group;
      group.MasterNote.JudgeTime = first + spacing * static_cast<float>(i);
      if (chained && i % 4 >= 2) {
        group.MasterNote.Type = i % 8 < 4 ? Map::NoteType::Hold : Map::NoteType::Drag;
        group.MasterNote.IsHoldBody = i % 4 == 3;
      } else if (chained && i % 4 == 1) {
        group.MasterNote.Type = Map::NoteType::Flick;
      }
      track.NoteList.push_back(group);
    }
    map->TrackQv.push_back(track);
    MainCommander::Map = map;
    SetChartTime(0);
    Frames(1);
    Track::NoteQueue* q = MainCommander::FindTrack(0)->noteQueue;
    for (const auto& r : q->noteList) notes.push_back(r);
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(count));
  }

  // Sixty frames a second from `from` up to `to`, checking on the way that
  // every note is switched on from a frame before its window opens.
  void PlayThrough(float from, float to) {
    for (float t = from; t < to; t += 1.0f / 60) {
      SetChartTime(t);
      Frames(1);
      for (std::size_t i = 0; i < notes.size(); ++i) {
        NoteController* n = notes[i];
        const float opens = n->note->JudgeTime - NoteController::Bad;
        if (t >= opens - 0.5f && t < opens) {
          ASSERT_TRUE(n->gameObject().activeSelf()) << "note " << i << " at " << t;
        }
      }
    }
  }

  // Hold and Drag notes are never switched off: their bars follow them.
  int ActiveUnchainedCount() const {
    int on = 0;
    for (NoteController* n : notes) on += !n->IsChained() && n->gameObject().activeSelf() ? 1 : 0;
    return on;
  }

  Main::MainCommander* conductor = nullptr;
  Message::TouchController* touch = nullptr;
  std::vector<NoteController*> notes;
  int shown = 0;
};

struct PlayCase {
  const char* name;
  int count;
  float first;
  float spacing;
  bool autoHit;
  bool chained;
};

class MemoryPoolWholePlay : public MemoryPoolPlayTest,
                            public ::testing::WithParamInterface<PlayCase> {};

// Notes already in view when the play starts switch on their successors in
// that very first frame, before those have been seen waiting; the chain has
// to carry on past them whether the notes are hit or missed.
TEST_P(MemoryPoolWholePlay, EveryNoteIsSettledAndThePlayEnds) {
  const PlayCase& c = GetParam();
  StartPlay(c.count, c.first, c.spacing, c.autoHit, c.chained);
  const float last = c.first + c.spacing * static_cast<float>(c.count - 1);
  PlayThrough(0, last + 1.0f);
  const std::vector<int32_t>& told = MainCommander::JudgedDeviation;
  ASSERT_EQ(told.size(), static_cast<std::size_t>(c.count));
  const int32_t expected = c.autoHit ? QV::Gameplay::PlayConstants::AutoDeviation
                                     : QV::Gameplay::PlayConstants::MissDeviation;
  for (int32_t d : told) EXPECT_EQ(d, expected);
  EXPECT_TRUE(conductor->IsGameEnd);
  EXPECT_TRUE(MainCommander::FindTrack(0)->noteQueue->noteList.empty());
  // Done with, every note gives its object back once its LateTime has run down.
  Frames(200);
  EXPECT_EQ(ActiveUnchainedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, MemoryPoolWholePlay,
    ::testing::Values(PlayCase{"TwentyHitOverFortySeconds", 20, 2.0f, 2.0f, true, false},
                      PlayCase{"TwentyMissedOverFortySeconds", 20, 2.0f, 2.0f, false, false},
                      PlayCase{"NoneInViewAtTheStart", 20, 14.0f, 2.0f, true, false},
                      PlayCase{"DenseWithSomeInViewAtTheStart", 40, 10.0f, 0.25f, true, false},
                      PlayCase{"HoldsDragsAndFlicksAmongTheTaps", 24, 0.5f, 1.5f, true, true}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// The pool still keeps what is far ahead switched off: only the note next
// in line waits switched on beyond what is in the air.
TEST_F(MemoryPoolPlayTest, NotesFarAheadStaySwitchedOffUntilTheirTurn) {
  StartPlay(20, 2.0f, 2.0f, true);
  PlayThrough(0, 20.0f);
  // A note of VisibleNoteLength 4 shows 12.12 s before its time.
  const float inView = 20.0f + 12.12f;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const float time = notes[i]->note->JudgeTime;
    if (time > inView + 2.0f) {
      EXPECT_FALSE(notes[i]->gameObject().activeSelf()) << "note " << i;
    }
    if (time > 20.0f && time <= inView) {
      EXPECT_TRUE(notes[i]->isVisible) << "note " << i;
    }
  }
  EXPECT_LE(ActiveUnchainedCount(), 9)
      << "the ones in view, the next in line and the hit ones counting down";
}

}  // namespace
