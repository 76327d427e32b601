/*
 * Writes small WAV, Ogg and MP3 files into a temporary folder, makes it the resource root, and
 * checks that clips load by path without extension, with the right format, while missing or broken
 * files give null.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace qv {
namespace {

TEST(AudioClipResources, LoadsClipsByResourcePathAndYieldsNoneForMissingOrBrokenFiles) {
  testfx::TempDir dir;
  // Must come before the writes, because opening a file for writing does not create its parent
  // folder.
  std::filesystem::create_directories(dir.path / "Sounds");
  ASSERT_TRUE(testfx::WriteSine(dir.File("Sounds/tap.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000,
                                1, 4800, 880));
  ASSERT_TRUE(testfx::WriteSine(dir.File("Sounds/song.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                44100, 2, 44100, 440));
  ASSERT_TRUE(testfx::WriteSine(dir.File("Sounds/flick.mp3"),
                                SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 22050, 660));
  // Has a file to find but no valid WAV content, so the lookup succeeds and decoding fails.
  testfx::WriteBytes(dir.File("Sounds/broken.wav"), "RIFF....WAVEjunk");
  Resources::SetRoot(dir.path.string());

  struct Case {
    const char* path;
    int channels;
    int frequency;
  } cases[] = {{"Sounds/tap", 1, 48000}, {"Sounds/song", 2, 44100}, {"Sounds/flick", 2, 44100}};
  for (const Case& c : cases) {
    auto clip = Resources::Load<AudioClip>(c.path);
    ASSERT_TRUE(clip) << c.path;
    EXPECT_EQ(clip->channels(), c.channels) << c.path;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.path;
    EXPECT_GT(clip->samples(), 0) << c.path;
  }
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/tap")->name(), "tap");
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/missing"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
  // Four files are in the folder; the broken one is left out of the result.
  EXPECT_EQ(Resources::LoadAll<AudioClip>("Sounds").size(), 3u);
}

}  // namespace
}  // namespace qv
