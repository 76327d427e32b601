#include "tools/sounds/SongWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <sndfile.h>

#include "tools/common/AtomicFile.h"
#include "tools/common/Random.h"
#include "tools/sounds/OggSerial.h"
#include "tools/sounds/Synth.h"

namespace qvtools {

namespace fs = std::filesystem;

std::vector<float> SongWriter::Render(const SongPlan& plan) {
  const size_t frames = static_cast<size_t>(std::ceil(plan.LengthSeconds() * Synth::kRate));
  Synth synth(frames, plan.seed);
  Random r(plan.seed ^ 0xA5A5A5A5ull);
  // I - V - vi - IV, as semitones above the root, with the chord's third.
  const int chordRoot[4] = {0, 7, 9, 5};
  const int chordThird[4] = {4, 4, 3, 4};
  const int scale[5] = {0, 2, 4, 7, 9};  // major pentatonic: never clashes with the loop
  const double beat = plan.BeatSeconds();
  int melodyStep = 2;

  for (int bar = 0; bar < plan.bars; ++bar) {
    const int chord = bar % 4;
    const double barStart = plan.BeatTime(static_cast<float>(bar * plan.beatsPerBar));
    const bool countIn = bar == 0;
    const bool lastBar = bar == plan.bars - 1;
    for (int b = 0; b < plan.beatsPerBar; ++b) {
      const double t = barStart + b * beat;
      synth.Kick(t, b == 0 ? 1.0f : 0.85f);
      if (b % 2 == 1) synth.Snare(t, 0.45f);
      synth.Hat(t + beat / 2, 0.22f);
      if (countIn) {
        synth.Tick(t, b == 0 ? 0.5f : 0.3f);
        continue;
      }
      // Bass in eighths on the chord root, an octave jump on the off-beat.
      const int bass = plan.rootNote - 24 + chordRoot[chord];
      synth.Pluck(t, Synth::MidiToHz(bass), static_cast<float>(beat * 0.45), 0.35f, 4);
      synth.Pluck(t + beat / 2, Synth::MidiToHz(bass + 12), static_cast<float>(beat * 0.4), 0.22f,
                  4);
    }
    if (countIn) continue;
    const float barLength = static_cast<float>(beat * plan.beatsPerBar);
    synth.Pad(barStart, Synth::MidiToHz(plan.rootNote + chordRoot[chord]), barLength, 0.06f);
    synth.Pad(barStart, Synth::MidiToHz(plan.rootNote + chordRoot[chord] + chordThird[chord]),
              barLength, 0.05f);
    if (lastBar) {
      synth.Bell(barStart, 0.4f, Synth::MidiToHz(plan.rootNote + 12));
      continue;
    }
    // The melody walks the scale in small steps, resting now and then; every
    // fourth bar repeats the one before it so phrases come back.
    for (int e = 0; e < plan.beatsPerBar * 2; ++e) {
      if (!r.Chance(bar % 8 < 4 ? 0.55f : 0.75f)) continue;
      melodyStep = std::clamp(melodyStep + r.Below(5) - 2, 0, 9);
      const int note = plan.rootNote + 12 * (melodyStep / 5) + scale[melodyStep % 5];
      synth.Pluck(barStart + e * beat / 2, Synth::MidiToHz(note), static_cast<float>(beat * 0.9),
                  0.18f, 3);
    }
  }
  synth.Finish(0.85f, 1.0f);
  return std::move(synth.samples());
}

namespace {

bool WriteWith(const fs::path& file, const std::vector<float>& samples, int format, bool ogg,
               std::string* error) {
  const fs::path temp = AtomicFile::TempFor(file);
  SF_INFO info{};
  info.samplerate = Synth::kRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* sf = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (!sf) {
    if (error) *error = "cannot create " + temp.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  if (ogg) {
    // 0.55 keeps a 90 s mono song near half a megabyte and still clean.
    double compression = 0.55;
    sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof(compression));
  }
  // Clipping instead of wrapping, should a peak ever land on full scale.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The Vorbis encoder takes its input in small blocks; one huge write overruns it.
  sf_count_t wrote = 0;
  constexpr sf_count_t kBlock = 4096;
  while (wrote < static_cast<sf_count_t>(samples.size())) {
    const sf_count_t n = std::min(kBlock, static_cast<sf_count_t>(samples.size()) - wrote);
    const sf_count_t done = sf_write_float(sf, samples.data() + wrote, n);
    wrote += done;
    if (done != n) break;
  }
  const bool closed = sf_close(sf) == 0;
  std::error_code ec;
  if (wrote != static_cast<sf_count_t>(samples.size()) || !closed) {
    if (error) *error = "cannot write " + temp.string();
    fs::remove(temp, ec);
    return false;
  }
  if (ogg) {
    std::ifstream in(temp, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string bytes = buf.str();
    in.close();
    if (!OggSerial::SetSerial(bytes, 0x51564F47u) || !AtomicFile::Write(temp, bytes, error)) {
      if (error && error->empty()) *error = temp.string() + " is not a readable Ogg stream";
      fs::remove(temp, ec);
      return false;
    }
  }
  return AtomicFile::Commit(temp, file, error);
}

}  // namespace

bool SongWriter::WriteWav(const fs::path& file, const std::vector<float>& samples,
                          std::string* error) {
  return WriteWith(file, samples, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false, error);
}

bool SongWriter::WriteOgg(const fs::path& file, const std::vector<float>& samples,
                          std::string* error) {
  return WriteWith(file, samples, SF_FORMAT_OGG | SF_FORMAT_VORBIS, true, error);
}

}  // namespace qvtools
