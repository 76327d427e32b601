/*
 * Writes small WAV files to disk and checks which of them end up as hit sounds, in what order and
 * under what names. Each test prepares the player's own folder first, then calls Names, which runs
 * the frames during which the clips come in. Logged errors are gathered through a listener, so a
 * test can tell a quiet skip from a reported failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/Application.h"
#include "game/chart/Config.h"
#include "tests/game/playback/PlaybackFixture.h"

using playback_test::PlaybackFixture;

namespace {

// A short 16-bit mono WAV of a decaying square wave.
void WriteWav(const std::string& path, int frames) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  // Numbers are written as they lie in memory, which fits the format's little-endian fields only
  // on a little-endian host.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t rate = 48000, bytes = static_cast<uint32_t>(frames) * 2;
  // The RIFF size counts the 36 header bytes that follow it plus the samples: 2,400 frames give
  // 4,800 bytes and a size of 4,836.
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVE", 4);
  f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  f.write("data", 4), u32(bytes);
  // The sign flips every 24 frames, a 48-frame period or 1,000 Hz at this rate, and the level
  // falls evenly from 8,000 towards zero.
  for (int i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(((i / 24) % 2 ? 8000 : -8000) * (frames - i) / frames));
}

std::vector<std::string> g_errors;
void Listen(qv::LogType type, std::string_view message, void*) {
  if (type == qv::LogType::Error) g_errors.emplace_back(message);
}

class HitSoundClipsTest : public PlaybackFixture {
protected:
  void SetUp() override {
    PlaybackFixture::SetUp();
    dataDir = root + "/data";
    ASSERT_TRUE(qv::Application::Init({"quillverse", "--data-dir", dataDir}));
    WriteWav(root + "/Audio/ClickClip/clap.wav", 2400);
    WriteWav(root + "/Audio/ClickClip/tick.wav", 1200);
    // Drops cached lookups so that the two files just written are found.
    qv::Resources::ClearCache();
    qv::Debug::SetListener(&Listen);
  }
  void TearDown() override {
    qv::Debug::SetListener(nullptr);
    PlaybackFixture::TearDown();
  }

  // Decodes finish on their own thread: frames go on until `expected` clips
  // are in (or a generous wait is over), then a few more for stragglers.
  std::vector<std::string> Names(std::size_t expected) {
    for (int i = 0; i < 500 && clips->audioClips.size() < expected; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without these extra frames a clip that should have been left out could arrive after the
    // count was reached and go unnoticed.
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> names;
    for (const auto& clip : clips->audioClips) names.push_back(clip ? clip->name() : "<none>");
    return names;
  }

  std::string dataDir;
};

TEST_F(HitSoundClipsTest, ThePlayersOwnWavFilesFollowTheBuiltInClipsUnderTheirNames) {
  const std::string own = Config::CustomClickClips();
  EXPECT_EQ(own, qv::Application::streamingAssetsPath() + "/Audio/ClickClip");
  WriteWav(own + "/kick.wav", 3000);
  WriteWav(own + "/two words.wav", 600);
  std::filesystem::create_directories(own + "/nested");
  WriteWav(own + "/nested/deep.wav", 600);
  std::ofstream(own + "/readme.txt") << "not a sound";
  EXPECT_EQ(Names(4), (std::vector<std::string>{"clap", "tick", "kick", "two words"}))
      << "sub-folders and other files are left alone";
  // Index 2 is kick, the first after the two built-in clips; its length shows that the contents
  // match the name.
  EXPECT_EQ(clips->audioClips[2]->samples(), 3000);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(HitSoundClipsTest, AMissingFolderIsSkippedQuietly) {
  std::filesystem::remove_all(Config::CustomClickClips());
  EXPECT_EQ(Names(2), (std::vector<std::string>{"clap", "tick"}));
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(HitSoundClipsTest, ACorruptFileIsLoggedAndLeftOut) {
  const std::string own = Config::CustomClickClips();
  std::filesystem::create_directories(own);
  std::ofstream(own + "/broken.wav") << "RIFF but nothing a decoder could use";
  WriteWav(own + "/kick.wav", 3000);
  // A file that fails to decode leaves no empty slot in the list, and the good file beside it
  // still loads.
  EXPECT_EQ(Names(3), (std::vector<std::string>{"clap", "tick", "kick"}));
  ASSERT_FALSE(g_errors.empty());
  bool named = false;
  for (const std::string& e : g_errors) named = named || e.find("broken.wav") != std::string::npos;
  EXPECT_TRUE(named) << "the log says which file";
}

}  // namespace
