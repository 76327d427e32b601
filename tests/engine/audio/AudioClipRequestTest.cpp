#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/FrameHooks.h"
#include "engine/io/Path.h"
#include "tests/engine/audio/AudioFixtures.h"

// libvorbis keeps its info block when libsndfile gives up on a broken Ogg
// stream; that is theirs, not ours, and would fail sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace qv {
namespace {

using Result = AudioClipRequest::Result;

class AudioClipRequestTest : public ::testing::Test {
protected:
  void SetUp() override { AudioSettings::UseNullDevice(); }

  // Runs frames until the request completes; a request must never need more
  // than a few seconds for these small files.
  static void RunUntilDone(AudioClipRequest& r) {
    for (int i = 0; i < 500 && !r.isDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      FrameHooks::Run(FramePhase::BeginFrame);
    }
  }

  testfx::TempDir dir;
};

TEST_F(AudioClipRequestTest, CompletesOnTheMainThreadWithTheOutcomeOfEachFile) {
  std::string good = dir.File("my song.ogg");
  ASSERT_TRUE(testfx::WriteSine(good, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100, 440.0));
  std::string corrupt = dir.File("broken.ogg");
  std::vector<char> bytes = testfx::ReadBytes(good);
  // An Ogg page header followed by garbage: recognisably Ogg, undecodable.
  testfx::WriteBytes(corrupt,
                     std::string(bytes.begin(), bytes.begin() + 60) + std::string(4000, '\x5a'));
  std::string text = dir.File("notes.wav");
  testfx::WriteBytes(text, "just some text, not a wave file");

  struct Case {
    std::string uri;
    AudioType type;
    Result want;
  } cases[] = {
      {Path::ToFileUri(good), AudioType::OGGVORBIS, Result::Success},
      {good, AudioType::UNKNOWN, Result::Success},
      {Path::ToFileUri(dir.File("missing.ogg")), AudioType::OGGVORBIS, Result::ConnectionError},
      {dir.File("missing.wav"), AudioType::WAV, Result::ConnectionError},
      {dir.path.string(), AudioType::WAV, Result::ConnectionError},
      {"http://example.invalid/song.ogg", AudioType::OGGVORBIS, Result::ConnectionError},
      {Path::ToFileUri(corrupt), AudioType::OGGVORBIS, Result::DataProcessingError},
      {Path::ToFileUri(text), AudioType::WAV, Result::DataProcessingError},
      {Path::ToFileUri(good), AudioType::WAV, Result::DataProcessingError},
  };
  const auto mainThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    auto request = AudioClipRequest::Get(c.uri, c.type);
    int calls = 0;
    std::thread::id calledOn;
    request->OnCompleted([&](AudioClipRequest& r) {
      ++calls;
      calledOn = std::this_thread::get_id();
      EXPECT_TRUE(r.isDone());
    });
    // The worker finishes long before this, but only a frame completes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    RunUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), c.want)
        << AudioClipRequest::ResultName(request->result()) << ": " << request->error();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, mainThread);
    if (c.want == Result::Success) {
      ASSERT_TRUE(request->clip());
      EXPECT_EQ(request->clip()->name(), "my song");
      EXPECT_EQ(request->clip()->channels(), 2);
      EXPECT_NEAR(request->clip()->length(), 1.0f, 0.01f);
      EXPECT_TRUE(request->error().empty());
    } else {
      EXPECT_EQ(request->clip(), nullptr);
      EXPECT_FALSE(request->error().empty());
    }
  }
}

TEST_F(AudioClipRequestTest, CallbackAddedAfterCompletionRunsAtOnce) {
  auto request = AudioClipRequest::Get(dir.File("none.mp3"), AudioType::MPEG);
  request->WaitForCompletion();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  bool called = false;
  request->OnCompleted([&](AudioClipRequest&) { called = true; });
  EXPECT_TRUE(called);
  // A later frame must not complete it a second time.
  FrameHooks::Run(FramePhase::BeginFrame);
  EXPECT_EQ(request->result(), Result::ConnectionError);
}

}  // namespace
}  // namespace qv
