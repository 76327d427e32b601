/*
 * Drives the music player through its static calls (set a clip, seek, toggle play) and checks the
 * audio source, the play flag, the global values and the events that follow. The source, flag and
 * listeners are static, so they are shared by all callers. Most tests run one frame first so that
 * the source exists; the last one has no player and shows what the calls do without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/game/playback/PlaybackFixture.h"

using Main::MainCommander;
using playback_test::PlaybackFixture;
using Player = SourcePlayer::SourcePlayer;

namespace {

class MusicTest : public PlaybackFixture {
protected:
  void SetUp() override {
    PlaybackFixture::SetUp();
    Frames(1);  // the player makes its source when it starts
    ASSERT_TRUE(Player::source);
  }
};

// A new clip does not start the music by itself; the one executor the player holds leaves the
// source stopped.
TEST_F(MusicTest, StartingMakesAQuietSourceThatWaitsToBeToldToPlay) {
  EXPECT_EQ(Player::source->gameObject().name(), "SourcePlayer");
  EXPECT_FLOAT_EQ(Player::source->volume(), 0.5f);
  EXPECT_FALSE(Player::source->playOnAwake);
  Player::SetClip(Song(3));
  Frames(2);
  EXPECT_FALSE(Player::source->isPlaying());
  EXPECT_EQ(player->Executor.size(), 1u);
}

// A listener may read Clip() from inside the event and already find the new song there.
TEST_F(MusicTest, SettingTheClipPutsItOnTheSourceThenTellsListeners) {
  std::vector<std::shared_ptr<qv::AudioClip>> told;
  Player::ClipUpdateEvent.Add([&](std::shared_ptr<qv::AudioClip> clip) {
    EXPECT_EQ(Player::Clip(), clip) << "on the source before anyone hears of it";
    told.push_back(clip);
  });
  auto song = Song(3);
  Player::SetClip(song);
  EXPECT_EQ(Player::Clip(), song);
  EXPECT_EQ(Player::source->clip(), song);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], song);
}

TEST_F(MusicTest, SeekingClampsIntoTheClipPausesAndStartsTheGlobalValuesOver) {
  Player::SetClip(Song(12));
  // The song lasts 12 s, so -3 lands on 0 and 99 on 12, while 4.5 is kept as asked.
  const std::vector<std::pair<float, float>> cases = {{-3, 0}, {4.5f, 4.5f}, {99, 12}};
  for (const auto& [asked, lands] : cases) {
    Player::source->Play();
    // The source has to be running, or the seek's pause would prove nothing.
    Frames(10);
    ASSERT_TRUE(Player::source->isPlaying());
    MainCommander::IsPlay = true;
    auto oldGlobal = MainCommander::Global;
    oldGlobal->GlobalOffset = -0.5f;
    oldGlobal->SetGlobalTrackValue(2);
    int heard = 0;
    oldGlobal->OnGlobalTrackValueChanged.Add([&heard] { ++heard; });
    int ticks = 0;
    // The last round's listener refers to that round's ticks, which is gone by now, so it must
    // leave before the seek raises the event.
    Player::OnTimeTickChange.Clear();
    Player::OnTimeTickChange.Add([&] { ++ticks; });

    Player::ChangeTimeTick(asked);
    EXPECT_FLOAT_EQ(Player::source->time(), lands) << asked;
    EXPECT_FALSE(Player::source->isPlaying()) << asked;
    EXPECT_FALSE(MainCommander::IsPlay);
    EXPECT_EQ(ticks, 1);
    // A seek replaces the object instead of resetting it, so a Global pointer kept from before
    // goes stale and its listeners are not carried over.
    ASSERT_NE(MainCommander::Global, oldGlobal) << "a fresh set of global values";
    EXPECT_FLOAT_EQ(MainCommander::Global->GlobalOffset, 0);
    EXPECT_FLOAT_EQ(MainCommander::Global->GlobalTrackValue(), 0);
    EXPECT_TRUE(MainCommander::Global->OnGlobalTrackValueChanged.empty());
    Frames(5);
    EXPECT_FLOAT_EQ(Player::source->time(), lands) << "stays paused where it was put";
  }
}

TEST_F(MusicTest, TogglePlayPausesAndResumesWhereTheMusicWas) {
  Player::SetClip(Song(10));
  MainCommander::IsPlay = false;
  Player::TogglePlay();
  EXPECT_TRUE(MainCommander::IsPlay);
  EXPECT_TRUE(Player::source->isPlaying());
  Frames(30);

  Player::TogglePlay();
  EXPECT_FALSE(MainCommander::IsPlay);
  EXPECT_FALSE(Player::source->isPlaying());
  const float pausedAt = Player::source->time();
  // 30 frames of 1/60 s are half a second of music.
  EXPECT_NEAR(pausedAt, 0.5f, 0.05f);
  Frames(10);
  EXPECT_FLOAT_EQ(Player::source->time(), pausedAt);

  Player::TogglePlay();
  EXPECT_TRUE(Player::source->isPlaying());
  EXPECT_GE(Player::source->time(), pausedAt) << "resumes, not from the top";
  Frames(6);
  EXPECT_NEAR(Player::source->time(), pausedAt + 0.1f, 0.05f);
}

TEST_F(MusicTest, AfterASeekTogglePlayStartsFromTheSoughtPlace) {
  Player::SetClip(Song(10));
  // The seek leaves the source paused at 6 s; six frames after the toggle it is near 6.1.
  Player::ChangeTimeTick(6);
  Player::TogglePlay();
  EXPECT_TRUE(Player::source->isPlaying());
  Frames(6);
  EXPECT_NEAR(Player::source->time(), 6.1f, 0.05f);
}

TEST_F(MusicTest, ChartClockFollowsASeek) {
  MakeConductor(false);
  MainCommander::Map = Chart(0.5f);
  Player::SetClip(Song(12));
  Player::ChangeTimeTick(8);
  // The seek put the global offset back to 0, so the clock is 8 s of music less the chart's 0.5.
  EXPECT_FLOAT_EQ(MainCommander::TimeWithOffset(), 7.5f);
}

// A plain TEST builds no stage and so has no source. The seek still raises its event, the toggle
// still flips the play flag, and time and length read as 0.
TEST(MusicWithoutPlayer, CallsWithoutASourceDoNothingHarmful) {
  qv::AudioSettings::UseNullDevice();
  EXPECT_EQ(Player::Clip(), nullptr);
  Player::SetClip(qv::AudioClip::Create("x", 10, 1, 1000));
  int ticks = 0;
  Player::OnTimeTickChange.Add([&] { ++ticks; });
  Player::ChangeTimeTick(3);
  EXPECT_EQ(ticks, 1);
  Player::TogglePlay();
  EXPECT_TRUE(MainCommander::IsPlay);
  EXPECT_FLOAT_EQ(MainCommander::AudioTime(), 0);
  EXPECT_FLOAT_EQ(MainCommander::AudioLength(), 0);
}

}  // namespace
