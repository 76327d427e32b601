/*
 * Drives keyframe segments, the segment cursor of an animation and the time of a note from a clock
 * set by hand. The fixture installs Now and Length as the sources of ChartClock, so a test writes
 * clockNow or songLength and then queries the object under test. Queries move the animation's
 * cursor, so the order of clock values within a test matters: the same moment can give another
 * answer after a different history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/chart/AnimationFloat.h"
#include "game/chart/ChartClock.h"
#include "game/chart/Note_QV.h"

using namespace Map;

namespace {

float clockNow = 0;
float songLength = 0;
// SetUp does not reset this counter, so a test that checks it must zero it first.
int clockReads = 0;
float Now() {
  ++clockReads;
  return clockNow;
}
float Length() { return songLength; }

class Keyframes : public ::testing::Test {
protected:
  void SetUp() override {
    ChartClock::SetTimeWithOffsetSource(Now);
    ChartClock::SetAudioLengthSource(Length);
    clockNow = 0;
    songLength = 0;
  }
  void TearDown() override {
    ChartClock::SetTimeWithOffsetSource(nullptr);
    ChartClock::SetAudioLengthSource(nullptr);
  }
};

TEST_F(Keyframes, SegmentStatusAndValueFollowTheChartClock) {
  const FlexibleFloat segment(2, 4, 10, 20, EasingType::Linear);
  struct Case {
    float now;
    Status status;
  };
  // The start is inclusive and the end exclusive: 2.0 is already Active, 4.0 already Ended. NaN
  // compares false with every bound, so it needs a status of its own.
  for (const Case& c :
       {Case{1.9f, Status::Ready}, Case{2.0f, Status::Active}, Case{3.0f, Status::Active},
        Case{4.0f, Status::Ended}, Case{9.0f, Status::Ended},
        Case{std::numeric_limits<float>::quiet_NaN(), Status::Error}}) {
    clockNow = c.now;
    EXPECT_EQ(segment.Status(), c.status) << "at " << c.now;
  }
  clockNow = 3;
  EXPECT_EQ(segment.Value(), 15.0f);
  // Halfway through, quadratic easing gives 0.5 * 0.5 = 0.25, and 0.25 of the way from 0 to 8 is
  // 2.
  EXPECT_EQ(FlexibleFloat(0, 2, 0, 8, EasingType::InQuad).ValueAt(1), 2.0f);
}

TEST_F(Keyframes, ZeroLengthSegmentIsNeverActive) {
  const FlexibleFloat segment(2, 2, 0, 1, EasingType::Linear);
  // At time 2 both start and end have been reached, and the end wins.
  EXPECT_EQ(segment.StatusAt(2), Status::Ended);
  EXPECT_EQ(segment.StatusAt(1), Status::Ready);
}

TEST_F(Keyframes, EmptyAnimationIsDis) {
  AnimationFloat a;
  clockReads = 0;
  EXPECT_EQ(a.Status(), Status::Dis);
  // Nothing to time: the music's clock, costly to read, is left alone.
  EXPECT_EQ(clockReads, 0);
  a.Add(FlexibleFloat(2, 4, 0, 1, EasingType::Linear));
  a.Status();
  EXPECT_EQ(clockReads, 1);
  // Empties the list directly rather than through Clear, so Status has to notice the missing
  // segments by itself.
  a.FlexibleFloats.clear();
  EXPECT_EQ(a.Status(), Status::Dis);
  EXPECT_EQ(a.At(0), nullptr);
  EXPECT_EQ(a.At(-1), nullptr);
}

TEST_F(Keyframes, OneSegmentCursorRunsPastAndComesBack) {
  AnimationFloat a;
  a.Add(FlexibleFloat(2, 4, 0, 1, EasingType::Linear));
  clockNow = 1;
  EXPECT_EQ(a.Status(), Status::Dis);
  // The segment has not begun, yet the cursor still runs to 1, one past the only index.
  EXPECT_EQ(a.CurrentFloatIndex, 1);
  clockNow = 3;
  EXPECT_EQ(a.Status(), Status::Active);
  EXPECT_EQ(a.CurrentFloatIndex, 0);
  EXPECT_EQ(a.Value(), 0.5f);
  clockNow = 5;
  EXPECT_EQ(a.Status(), Status::Dis);
}

TEST_F(Keyframes, TwoSegmentsOnlyTheLastIsFoundFromThePastEnd) {
  AnimationFloat a;
  a.Add(FlexibleFloat(2, 4, 0, 1, EasingType::Linear));
  a.Add(FlexibleFloat(4, 6, 1, 3, EasingType::Linear));
  clockNow = 1;
  EXPECT_EQ(a.Status(), Status::Dis);
  EXPECT_EQ(a.CurrentFloatIndex, 2);
  clockNow = 3;  // the cursor sits past the end and the last segment is not running
  EXPECT_EQ(a.Status(), Status::Dis);
  EXPECT_EQ(a.CurrentFloatIndex, 2);
  clockNow = 5;
  EXPECT_EQ(a.Status(), Status::Active);
  EXPECT_EQ(a.CurrentFloatIndex, 1);
  // Time 5 is halfway through 4 to 6, so the value is 1 + 0.5 * (3 - 1) = 2.
  EXPECT_EQ(a.Value(), 2.0f);
  clockNow = 3;  // now the backward step reaches the first segment
  EXPECT_EQ(a.Status(), Status::Active);
  EXPECT_EQ(a.CurrentFloatIndex, 0);
}

TEST_F(Keyframes, ClearKeepsTheCursorAndARefillDoesNotReadPastTheEnd) {
  AnimationFloat a;
  for (int i = 0; i < 4; ++i)
    a.Add(FlexibleFloat(float(i), float(i + 1), 0, 1, EasingType::Linear));
  clockNow = 10;
  EXPECT_EQ(a.Status(), Status::Dis);
  EXPECT_EQ(a.CurrentFloatIndex, 4);
  a.Clear();
  // The cursor is now stale: after the single Add below it stands at 4 in a list of size 1, so
  // Status must bring it into range before indexing.
  EXPECT_EQ(a.CurrentFloatIndex, 4);
  a.Add(FlexibleFloat(0, 2, 0, 1, EasingType::Linear));
  clockNow = 1;
  EXPECT_EQ(a.Status(), Status::Active);
  EXPECT_EQ(a.CurrentFloatIndex, 0);
}

TEST_F(Keyframes, NoteTimeIsJudgeTimeUnlessTheAnimationRuns) {
  Note_QV note;
  note.JudgeTime = 7;
  EXPECT_EQ(note.NoteTime(), 7.0f);
  EXPECT_EQ(note.Status(), Status::Dis);
  note.TimeFloat.Add(FlexibleFloat(1, 3, 4, 8, EasingType::Linear));
  clockNow = 2;
  EXPECT_EQ(note.NoteTime(), 6.0f);
  clockNow = 3;
  // The segment ends at 3 exactly, so the note falls back to JudgeTime 7 instead of holding the
  // segment's end value 8.
  EXPECT_EQ(note.NoteTime(), 7.0f);
}

TEST_F(Keyframes, SettingNoteTimeClampsIntoTheSong) {
  songLength = 120;
  struct Case {
    float set, expected;
  };
  // The bounds are 0 and the song length: -1 rises to 0, 500 drops to 120, and 60.5 passes
  // unchanged.
  for (const Case& c : {Case{-1, 0}, Case{60.5f, 60.5f}, Case{500, 120}}) {
    Note_QV note;
    note.TimeFloat.Add(FlexibleFloat(0, 1, 3, 4, EasingType::Linear));
    note.SetNoteTime(c.set);
    EXPECT_EQ(note.JudgeTime, c.expected);
    // A one-segment animation is pinned to the new time.
    EXPECT_EQ(note.TimeFloat.FlexibleFloats[0].StartValue(), c.expected);
    EXPECT_EQ(note.TimeFloat.FlexibleFloats[0].EndValue(), c.expected);
  }
}

TEST_F(Keyframes, SettingNoteTimeLeavesSeveralSegmentsAloneAndWithoutSongGivesZero) {
  songLength = 120;
  Note_QV note;
  note.TimeFloat.Add(FlexibleFloat(0, 1, 3, 4, EasingType::Linear));
  note.TimeFloat.Add(FlexibleFloat(1, 2, 5, 6, EasingType::Linear));
  note.SetNoteTime(30);
  EXPECT_EQ(note.JudgeTime, 30.0f);
  EXPECT_EQ(note.TimeFloat.FlexibleFloats[0].StartValue(), 3.0f);
  EXPECT_EQ(note.TimeFloat.FlexibleFloats[1].EndValue(), 6.0f);

  // With a length of 0 the allowed range shrinks to the single point 0, so 30 is stored as 0 and
  // replaces the earlier JudgeTime.
  songLength = 0;
  note.SetNoteTime(30);
  EXPECT_EQ(note.JudgeTime, 0.0f);
}

}  // namespace
