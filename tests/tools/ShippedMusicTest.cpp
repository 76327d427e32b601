#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sndfile.h>

#include "tools/common/Catalogue.h"
#include "tools/common/SongEvents.h"
#include "tools/sounds/Composer.h"
#include "tools/sounds/FluidRenderer.h"
#include "tools/sounds/Loudness.h"
#include "tools/sounds/SongBook.h"
#include "tools/sounds/SongWriter.h"

namespace fs = std::filesystem;
using qvtools::FluidRenderer;
using qvtools::Loudness;
using qvtools::SongEvents;

namespace {

const fs::path kResources = fs::path(QV_ASSETS_DIR) / "Resources";

struct Sound {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved
};

Sound Decode(const fs::path& file, double seconds = 0) {
  Sound s;
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &s.info);
  if (!sf) return s;
  sf_count_t frames = s.info.frames;
  if (seconds > 0) frames = std::min<sf_count_t>(frames, std::llround(seconds * s.info.samplerate));
  s.samples.resize(static_cast<size_t>(frames * s.info.channels));
  s.samples.resize(
      static_cast<size_t>(sf_readf_float(sf, s.samples.data(), frames) * s.info.channels));
  sf_close(sf);
  return s;
}

struct ShippedSong {
  std::string songID;  // empty: the click track
  std::string clip;    // resource path without extension
  bool catalogue;      // a level's song (not the tutorial, title or click)
};

std::vector<ShippedSong> Songs() {
  std::vector<ShippedSong> songs;
  const auto cat = qvtools::Catalogue::Read(QV_CATALOGUE_DIR);
  for (const auto& ch : cat.chapters)
    for (const auto& l : ch.levels)
      songs.push_back({l.songID, l.musicClip, ch.identifier != "NULL"});
  songs.push_back({qvtools::SongBook::kTitleSongID, qvtools::SongBook::kTitleClip, false});
  songs.push_back({"", qvtools::SongBook::kClickClip, false});
  return songs;
}

SongEvents Events(const ShippedSong& s) {
  return SongEvents::Read(kResources / (s.clip + ".events.json"));
}

// The residual left after the best scale of `fresh` is taken from `committed`,
// as a share of the committed signal's energy.
double Residual(const std::vector<float>& committed, const std::vector<float>& fresh,
                size_t shift) {
  double cf = 0, ff = 0, cc = 0;
  const size_t n = std::min(committed.size(), fresh.size()) - shift;
  for (size_t i = 0; i < n; ++i) {
    const double c = committed[i + shift], f = fresh[i];
    cf += c * f, ff += f * f, cc += c * c;
  }
  const double k = ff > 0 ? cf / ff : 0;
  return (cc - 2 * k * cf + k * k * ff) / cc;
}

}  // namespace

// Twelve songs or more, each with its own tempo, key, style and lead, spread
// over 80-200 BPM with one that changes tempo, 90-150 s long, in stereo at
// 48 kHz, and each written as a whole song: intro, verse, chorus, bridge, outro.
TEST(ToolsShippedMusic, CatalogueSongsAreWholeAndEachItsOwn) {
  std::set<double> tempos;
  std::set<std::string> keysAndStyles, leads;
  int songs = 0, changes = 0;
  double slowest = 1000, fastest = 0;
  for (const ShippedSong& s : Songs()) {
    if (!s.catalogue) continue;
    SCOPED_TRACE(s.clip);
    ++songs;
    const SongEvents e = Events(s);
    const Sound audio = Decode(kResources / (s.clip + ".ogg"), 0.1);
    EXPECT_EQ(audio.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
    EXPECT_EQ(audio.info.channels, 2);
    EXPECT_EQ(audio.info.samplerate, 48000);
    const double seconds = static_cast<double>(audio.info.frames) / audio.info.samplerate;
    EXPECT_GE(seconds, 90.0);
    EXPECT_LE(seconds, 150.0);
    EXPECT_NEAR(seconds, e.length, 0.01) << "the events describe another length";
    EXPECT_TRUE(tempos.insert(e.tempo.front().bpm).second) << "tempo used twice";
    EXPECT_TRUE(keysAndStyles.insert(e.key + "/" + e.style).second);
    const int lead = e.PartWithRole("lead");
    ASSERT_GE(lead, 0);
    EXPECT_TRUE(leads.insert(e.parts[static_cast<size_t>(lead)].name).second) << "lead used twice";
    for (const auto& t : e.tempo)
      slowest = std::min(slowest, t.bpm), fastest = std::max(fastest, t.bpm);
    if (e.tempo.size() > 1) ++changes;
    std::set<std::string> sections;
    for (const auto& sec : e.sections) sections.insert(sec.name);
    for (const char* part : {"intro", "verse", "chorus", "bridge", "outro"})
      EXPECT_TRUE(sections.count(part)) << "no " << part;
    std::map<std::string, int> perRole;
    for (const auto& n : e.notes) ++perRole[e.parts[static_cast<size_t>(n.part)].role];
    for (const char* role : {"lead", "bass", "chords", "kick", "snare"})
      EXPECT_GT(perRole[role], 20) << role;
  }
  EXPECT_GE(songs, 12);
  EXPECT_LE(slowest, 85.0);
  EXPECT_GE(fastest, 195.0);
  EXPECT_GE(changes, 1) << "no song changes tempo";
}

// Songs heard one after another in the menus sound equally loud.
TEST(ToolsShippedMusic, SongsAreLoudnessMatchedWithinOneDecibel) {
  double low = 0, high = -100;
  for (const ShippedSong& s : Songs()) {
    if (s.songID.empty()) continue;  // the click is a tool, not music
    SCOPED_TRACE(s.clip);
    const Sound audio = Decode(kResources / (s.clip + ".ogg"));
    ASSERT_FALSE(audio.samples.empty());
    const double lufs = Loudness::Integrated(audio.samples, audio.info.samplerate);
    low = std::min(low, lufs), high = std::max(high, lufs);
    float peak = 0;
    for (float v : audio.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f) << "clips";
  }
  EXPECT_LE(high - low, 1.0) << "from " << low << " to " << high << " LUFS";
}

class ToolsShippedSong : public ::testing::TestWithParam<ShippedSong> {};

// The committed song is what its events sound like today: the first seconds
// rendered afresh match the committed file up to the mastering gain, and the
// same render 20 ms late does not (so the comparison can tell).
TEST_P(ToolsShippedSong, AFreshRenderOfItsOpeningMatchesTheCommittedFile) {
  const ShippedSong& s = GetParam();
  const double seconds = 6.0;
  const std::vector<float> fresh =
      s.songID.empty()
          ? qvtools::SongWriter::ClickTrack(qvtools::SongWriter::ClickEvents())
          : FluidRenderer::Render(qvtools::Composer::Compose(qvtools::SongBook::For(s.songID)),
                                  FluidRenderer::kDefaultSoundFont, seconds);
  const Sound committed = Decode(kResources / (s.clip + ".ogg"), seconds);
  ASSERT_FALSE(committed.samples.empty());
  EXPECT_LT(Residual(committed.samples, fresh, 0), 0.1);
  EXPECT_GT(Residual(committed.samples, fresh, 2 * 960), 0.5);
}

// The events are the song: where they put a kick or a snare, the sound jumps.
TEST_P(ToolsShippedSong, DrumEventsAreHeardWhereTheyAreWritten) {
  const ShippedSong& s = GetParam();
  if (s.songID.empty() || s.songID == qvtools::SongBook::kTitleSongID) GTEST_SKIP() << "no drums";
  const SongEvents e = Events(s);
  const Sound audio = Decode(kResources / (s.clip + ".ogg"));
  ASSERT_EQ(audio.info.channels, 2);
  // Transients stand out in the first difference of the mono mix.
  std::vector<float> diff(audio.samples.size() / 2, 0.0f);
  for (size_t i = 1; i < diff.size(); ++i)
    diff[i] = (audio.samples[2 * i] + audio.samples[2 * i + 1]) -
              (audio.samples[2 * i - 2] + audio.samples[2 * i - 1]);
  const size_t w = 480;  // 10 ms
  auto energy = [&](double at) {
    const size_t from = static_cast<size_t>(std::max(0.0, at) * 48000);
    double sum = 0;
    for (size_t i = from; i < from + w && i < diff.size(); ++i) sum += diff[i] * diff[i];
    return sum;
  };
  int hits = 0, louder = 0, offLouder = 0;
  for (const auto& n : e.notes) {
    const std::string& role = e.parts[static_cast<size_t>(n.part)].role;
    if ((role != "kick" && role != "snare") || n.time < 0.05) continue;
    ++hits;
    if (energy(n.time) > 2.0 * energy(n.time - 0.01)) ++louder;
    if (energy(n.time + 0.037) > 2.0 * energy(n.time + 0.027)) ++offLouder;
  }
  // Dense mixes hide some hits; what counts is that the jumps come at the
  // written times far more often than a little after them.
  ASSERT_GT(hits, 50);
  EXPECT_GT(louder, hits / 3) << louder << " of " << hits;
  EXPECT_LT(offLouder, hits / 20) << louder << " on the written times, " << offLouder
                                  << " off them";
  std::printf("%s: %d of %d hits stand out, %d off the grid\n", s.clip.c_str(), louder, hits,
              offLouder);
}

INSTANTIATE_TEST_SUITE_P(All, ToolsShippedSong, ::testing::ValuesIn(Songs()), [](const auto& info) {
  std::string name = info.param.songID.empty() ? "click" : info.param.songID;
  return name;
});

// The renderer starts each note on its written time, to well within the 2 ms
// the charts are held to, whatever the instrument.
TEST(ToolsMusicRenderer, NotesStartOnTheirWrittenTime) {
  SongEvents e;
  e.tempo.push_back({0, 0, 120});
  e.length = 5;
  e.parts = {{"Snare", "snare", 9, 0},
             {"Kick", "kick", 9, 0},
             {"Saw", "lead", 0, 81},
             {"Flute", "counter", 1, 73}};
  const double times[] = {0.5, 1.2345, 2.0071, 3.0, 4.5};
  const int parts[] = {0, 1, 2, 3, 0};
  for (int i = 0; i < 5; ++i)
    e.notes.push_back(
        {parts[i], 0, 0.25, times[i], 0.3, parts[i] >= 2 ? 72 : 38 - 2 * parts[i], 110});
  const std::vector<float> out = FluidRenderer::Render(e, FluidRenderer::kDefaultSoundFont);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(times[i]);
    const long from = std::lround((times[i] - 0.02) * 48000);
    float peak = 0;
    for (long k = from; k < from + 4800; ++k) peak = std::max(peak, std::fabs(out[2 * k]));
    long k = from;
    while (std::fabs(out[2 * k]) < peak * 0.01f) ++k;
    EXPECT_NEAR(k / 48000.0, times[i], 0.0015);
  }
}

// Loudness as broadcasters measure it: a sine at amplitude 0.1 on both
// channels reads -20 LUFS, ten times quieter reads 20 LU less, and silence
// between the tones does not pull the figure down.
TEST(ToolsMusicLoudness, MeasuresTonesAsTheStandardDoes) {
  auto tone = [](double amplitude, double seconds, double silence) {
    std::vector<float> v;
    for (size_t i = 0; i < static_cast<size_t>((seconds + silence) * 48000); ++i) {
      const double t = i / 48000.0;
      const float x =
          t < seconds ? static_cast<float>(amplitude * std::sin(2 * M_PI * 997 * t)) : 0.0f;
      v.push_back(x);
      v.push_back(x);
    }
    return v;
  };
  EXPECT_NEAR(Loudness::Integrated(tone(0.1, 5, 0)), -20.0, 0.1);
  EXPECT_NEAR(Loudness::Integrated(tone(0.01, 5, 0)), -40.0, 0.1);
  EXPECT_NEAR(Loudness::Integrated(tone(0.1, 5, 5)), -20.0, 0.2);
  EXPECT_TRUE(std::isinf(Loudness::Integrated(tone(0, 2, 0))));
}
