/*
 * Round-trips generated sine tones through the audio decoder, then feeds it damaged, mislabelled
 * or missing input and checks the error text. Fixture helpers write a tone in a chosen libsndfile
 * format to a temporary directory, and AudioDecoder reads it back by path or from a byte buffer. A
 * DecodeResult is tested as a boolean before its clip is used, because a failed decode carries an
 * error string instead. The last test leaves decoding aside and checks sample access on AudioClip
 * directly.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace qv {
namespace {

struct FormatCase {
  const char* name;
  int format;
  AudioType type;
  // Picks the tolerances: a lossless case must match the frame count exactly, a lossy one may
  // differ slightly in length and shape.
  bool lossy;
};

const FormatCase kFormats[] = {
    {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, AudioType::WAV, false},
    {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, AudioType::OGGVORBIS, true},
    {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, AudioType::MPEG, true},
    {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, AudioType::FLAC, false},
};

class DecoderTest : public ::testing::Test {
protected:
  testfx::TempDir dir;
};

TEST_F(DecoderTest, DecodesEachFormatWithItsLengthRateAndSamples) {
  const int rate = 44100, channels = 2;
  // Multiplying before dividing keeps this exact: 44100 * 3 / 2 = 66150 frames, or 1.5 seconds.
  const int64_t frames = rate * 3 / 2;
  const double hz = 441.0;
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    std::string path = dir.File(f.name);
    ASSERT_TRUE(testfx::WriteSine(path, f.format, rate, channels, frames, hz));
    // The second pass declares UNKNOWN, so the decoder has to reach the same result without being
    // told the format.
    for (AudioType declared : {f.type, AudioType::UNKNOWN}) {
      DecodeResult r = AudioDecoder::DecodeFile(path, declared, "tone");
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(r.clip->channels(), channels);
      EXPECT_EQ(r.clip->frequency(), rate);
      EXPECT_EQ(r.clip->name(), "tone");
      // 1152 frames at 44100 Hz is about 0.026 s, which is why the length check below allows 0.03
      // s.
      if (f.lossy)
        EXPECT_NEAR(r.clip->samples(), frames, 1152);
      else
        EXPECT_EQ(r.clip->samples(), frames);
      EXPECT_NEAR(r.clip->length(), 1.5f, f.lossy ? 0.03f : 1e-6f);
      // Lossy codecs keep the waveform within a few percent in the middle.
      const double tol = f.lossy ? 0.05 : 1e-5;
      for (int64_t i : {1000, 20000, 33333, 50000}) {
        double want = testfx::SineAt(i, rate, hz);
        // Samples are interleaved, so frame i starts at i * channels; both channels must carry the
        // same sine.
        EXPECT_NEAR(r.clip->data()[i * channels], want, tol) << "frame " << i;
        EXPECT_NEAR(r.clip->data()[i * channels + 1], want, tol) << "frame " << i;
      }
    }
  }
}

TEST_F(DecoderTest, DecodesFromMemory) {
  std::string path = dir.File("m.ogg");
  ASSERT_TRUE(testfx::WriteSine(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 1, 4800, 1000.0));
  std::vector<char> bytes = testfx::ReadBytes(path);
  DecodeResult r =
      AudioDecoder::DecodeMemory(bytes.data(), bytes.size(), AudioType::OGGVORBIS, "m");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->channels(), 1);
  EXPECT_EQ(r.clip->frequency(), 48000);
}

TEST_F(DecoderTest, BadDataGivesAnErrorNamingTheClip) {
  std::string wav = dir.File("real.wav");
  ASSERT_TRUE(testfx::WriteSine(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 2205, 300.0));
  std::vector<char> good = testfx::ReadBytes(wav);
  // Twelve bytes cover the RIFF header and the WAVE tag but no format or data chunk.
  std::vector<char> headerOnly(good.begin(), good.begin() + 12);
  std::string junk = "this is a chart, not a song";
  struct Case {
    const char* what;
    std::vector<char> bytes;
    AudioType type;
    const char* mentions;
  } cases[] = {
      {"text", std::vector<char>(junk.begin(), junk.end()), AudioType::UNKNOWN, "song"},
      {"empty", {}, AudioType::WAV, "no data"},
      {"cut header", headerOnly, AudioType::WAV, "song"},
      {"wav declared as mp3", good, AudioType::MPEG, "declared as MP3"},
  };
  // For the empty case data() may be null, passed along with a size of 0.
  for (const Case& c : cases) {
    DecodeResult r = AudioDecoder::DecodeMemory(c.bytes.data(), c.bytes.size(), c.type, "song");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST_F(DecoderTest, MissingFileIsAnErrorNotACrash) {
  DecodeResult r = AudioDecoder::DecodeFile(dir.File("nope.wav"), AudioType::WAV, "nope");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
}

TEST(AudioClipTest, GeneratedClipHoldsWhatIsWritten) {
  auto clip = AudioClip::Create("silence", 100, 2, 48000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 100);
  EXPECT_FLOAT_EQ(clip->length(), 100.0f / 48000.0f);
  std::vector<float> in = {0.5f, -0.5f, 0.25f, -0.25f};
  // Offsets count frames, not floats: four stereo floats are two frames, filling 98 and 99.
  EXPECT_TRUE(clip->SetData(in, 98));
  std::vector<float> out(6, 9.0f);
  EXPECT_TRUE(clip->GetData(out, 97));
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0.5f, -0.5f, 0.25f, -0.25f}));
  // Prefilled with 9 so the test can tell that the part past the clip's end is overwritten with
  // zeros.
  std::vector<float> tail(4, 9.0f);
  EXPECT_TRUE(clip->GetData(tail, 99));
  EXPECT_EQ(tail, (std::vector<float>{0.25f, -0.25f, 0, 0}));
  // Frame 100 is one past the last, so nothing can be written there.
  EXPECT_FALSE(clip->SetData(in, 100));
  EXPECT_FALSE(clip->GetData(out, -1));
  EXPECT_EQ(AudioClip::Create("bad", 0, 2, 48000), nullptr);
  EXPECT_EQ(AudioClip::Create("bad", 10, 0, 48000), nullptr);
}

}  // namespace
}  // namespace qv
