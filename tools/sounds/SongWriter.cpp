#include "tools/sounds/SongWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <sndfile.h>

#include "tools/common/AtomicFile.h"
#include "tools/common/Random.h"
#include "tools/sounds/FluidRenderer.h"
#include "tools/sounds/Loudness.h"
#include "tools/sounds/OggSerial.h"
#include "tools/sounds/SongBook.h"
#include "tools/sounds/Synth.h"

namespace qvtools {

namespace fs = std::filesystem;

std::vector<float> SongWriter::Master(const SongEvents& song, const std::string& soundFont,
                                      double* gainDb) {
  std::vector<float> out = FluidRenderer::Render(song, soundFont);
  const double gain = kTargetLufs - Loudness::Integrated(out, FluidRenderer::kRate);
  FluidRenderer::ApplyGain(out, gain);
  if (gainDb) *gainDb = gain;
  return out;
}

SongEvents SongWriter::ClickEvents() {
  SongEvents e;
  e.songID = "click";
  e.title = "Click track";
  e.style = "steady click";
  e.key = "none";
  e.beatsPerBar = 4;
  const double beat = 60.0 / SongBook::kClickBpm;
  e.length = SongEvents::Round(SongBook::kClicks * beat);
  e.tempo.push_back({0, 0, SongBook::kClickBpm});
  e.sections.push_back({"click", 0, static_cast<double>(SongBook::kClicks), 0, e.length});
  e.parts.push_back({"Click", "perc", 9, 0});
  for (int k = 0; k < SongBook::kClicks; ++k)
    e.notes.push_back({0, static_cast<double>(k), 0.25, e.TimeAt(k), SongEvents::Round(beat / 4),
                       k % 4 == 0 ? 76 : 77, k % 4 == 0 ? 120 : 90});
  return e;
}

std::vector<float> SongWriter::ClickTrack(const SongEvents& clicks) {
  // Drawn sample by sample rather than played on a sound font: every click
  // starts on its exact sample, which is what a calibration needs. The file
  // ends one beat after the last click, so it loops without a seam.
  const size_t frames = static_cast<size_t>(std::lround(clicks.length * Synth::kRate));
  Synth synth(frames, Random::Hash("click"));
  for (const SongEvents::Note& n : clicks.notes) {
    if (n.velocity > 100) {
      synth.Tick(n.time, 1.0f);
      synth.Wood(n.time, 0.5f);
    } else {
      synth.Tick(n.time, 0.6f);
    }
  }
  synth.Finish(0.7f, 0.0f);
  std::vector<float> stereo(frames * 2);
  for (size_t i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = synth.samples()[i];
  return stereo;
}

namespace {

bool WriteWith(const fs::path& file, const std::vector<float>& samples, int channels, int format,
               bool ogg, std::string* error) {
  const fs::path temp = AtomicFile::TempFor(file);
  SF_INFO info{};
  info.samplerate = Synth::kRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* sf = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (!sf) {
    if (error) *error = "cannot create " + temp.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  if (ogg) {
    // About 100 kbit/s for stereo music: clean to the ear, and a dozen
    // two-minute songs stay well inside the game's download budget.
    double compression = SongWriter::kOggCompression;
    sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof(compression));
  }
  // Clipping instead of wrapping, should a peak ever land on full scale.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The Vorbis encoder takes its input in small blocks; one huge write overruns it.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  sf_count_t wrote = 0;
  constexpr sf_count_t kBlock = 4096;
  while (wrote < frames) {
    const sf_count_t n = std::min(kBlock, frames - wrote);
    const sf_count_t done = sf_writef_float(sf, samples.data() + wrote * channels, n);
    wrote += done;
    if (done != n) break;
  }
  const bool closed = sf_close(sf) == 0;
  std::error_code ec;
  if (wrote != frames || !closed) {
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
  return WriteWith(file, samples, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false, error);
}

bool SongWriter::WriteOgg(const fs::path& file, const std::vector<float>& stereo,
                          std::string* error) {
  return WriteWith(file, stereo, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, true, error);
}

}  // namespace qvtools
