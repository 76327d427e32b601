/*
 * Gives tests a scratch folder that removes itself, plus helpers that write sine tones or raw
 * bytes to a path and read bytes back. Paths come from TempDir::File, and the helpers keep no
 * state.
 */
#pragma once

// Fixtures the audio tests write themselves with libsndfile, so no binary
// sound files live in the repository.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::testfx {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp overwrites the trailing X characters in place, so it needs this writable local
    // string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv-audio-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline double SineAt(int64_t frame, int rate, double hz) {
  return 0.5 * std::sin(2.0 * M_PI * hz * frame / rate);
}

inline bool WriteSine(const std::string& path, int format, int rate, int channels, int64_t frames,
                      double hz) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<float> pcm(static_cast<size_t>(frames * channels));
  // Samples are interleaved and equal in all channels: stereo frame 3 fills indices 6 and 7.
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[static_cast<size_t>(i * channels + c)] = static_cast<float>(SineAt(i, rate, hz));
  bool ok = sf_writef_float(f, pcm.data(), frames) == frames;
  // sf_close stands first so that the handle is closed even after a short write.
  return sf_close(f) == 0 && ok;
}

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace qv::testfx
