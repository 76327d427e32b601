/*
 * Turns a whole audio file, from disk or from memory, into a clip of interleaved float samples.
 * DecodeFile reads the bytes and passes them to DecodeMemory, which gives libsndfile a set of
 * callbacks over a MemoryStream on its own stack, checks the container and format, then decodes in
 * chunks until no more frames come. Failures return a null clip with a message that names the
 * clip.
 */
#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace qv {

const char* AudioTypeName(AudioType type) {
  switch (type) {
    case AudioType::WAV: return "WAV";
    case AudioType::OGGVORBIS: return "Ogg Vorbis";
    case AudioType::MPEG: return "MP3";
    case AudioType::FLAC: return "FLAC";
    case AudioType::UNKNOWN: break;
  }
  return "unknown";
}

namespace {

// Borrows the caller's bytes, so they must stay alive until the SNDFILE is closed. pos stays
// within 0..size because MemSeek refuses targets outside it and MemRead trims its count.
struct MemoryStream {
  const unsigned char* data;
  sf_count_t size;
  sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryStream*>(user)->size; }

// Returns the new position, or -1 with pos unmoved. With size 100, SEEK_END and -10 land on 90,
// while SEEK_END and +1 are refused; position 100 itself is allowed and the next read yields 0.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryStream*>(user);
  sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
  sf_count_t target = base + offset;
  if (target < 0 || target > m->size) return -1;
  m->pos = target;
  return m->pos;
}

// Near the end the count is cut short: at pos 90 of 100 a request for 16 copies 10 bytes, and the
// next one returns 0.
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryStream*>(user);
  sf_count_t n = std::max<sf_count_t>(0, std::min(count, m->size - m->pos));
  if (n > 0) std::memcpy(ptr, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}

// Fills the write slot of SF_VIRTUAL_IO; the stream is opened with SFM_READ only.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryStream*>(user)->pos; }

AudioType TypeOfFormat(int format) {
  // The format word also carries the sample encoding, so it is masked down to the container before
  // comparing.
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64: return AudioType::WAV;
    case SF_FORMAT_OGG: return AudioType::OGGVORBIS;
    case SF_FORMAT_MPEG: return AudioType::MPEG;
    case SF_FORMAT_FLAC: return AudioType::FLAC;
    default: return AudioType::UNKNOWN;
  }
}

DecodeResult Fail(const std::string& name, const std::string& why) {
  return {nullptr, "cannot decode '" + name + "': " + why};
}

}  // namespace

DecodeResult AudioDecoder::DecodeMemory(const void* bytes, size_t size, AudioType type,
                                        const std::string& name) {
  if (bytes == nullptr || size == 0) return Fail(name, "no data");
  MemoryStream stream{static_cast<const unsigned char*>(bytes), static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
  if (!file)
    return Fail(name, std::string("not a readable audio file (") + sf_strerror(nullptr) + ")");

  AudioType found = TypeOfFormat(info.format);
  if (found == AudioType::UNKNOWN) {
    sf_close(file);
    return Fail(name, "unsupported audio container");
  }
  // UNKNOWN as the declared type accepts whatever container was found. Any other mismatch is
  // refused even though the data could be decoded.
  if (type != AudioType::UNKNOWN && type != found) {
    sf_close(file);
    return Fail(name, std::string("declared as ") + AudioTypeName(type) + " but the data is " +
                          AudioTypeName(found));
  }
  // A damaged header can claim any size, so the reserve is capped and the
  // buffer grows with what actually decodes.
  if (info.channels <= 0 || info.channels > 64 || info.samplerate <= 0 ||
      info.samplerate > 768000) {
    sf_close(file);
    return Fail(name, "implausible format (" + std::to_string(info.channels) + " channels, " +
                          std::to_string(info.samplerate) + " Hz)");
  }
  const size_t channels = static_cast<size_t>(info.channels);
  std::vector<float> pcm;
  // The cap is 57,600,000 frames, twenty minutes at 48 kHz. A longer file still decodes in full,
  // since insert grows the buffer.
  if (info.frames > 0)
    pcm.reserve(static_cast<size_t>(std::min<sf_count_t>(info.frames, 48000 * 60 * 20)) * channels);
  const sf_count_t chunkFrames = 16384;
  std::vector<float> chunk(static_cast<size_t>(chunkFrames) * channels);
  for (;;) {
    // got counts frames, not floats: 100 stereo frames append 200 values. A short last chunk adds
    // only the part that was filled.
    sf_count_t got = sf_readf_float(file, chunk.data(), chunkFrames);
    if (got <= 0) break;
    pcm.insert(pcm.end(), chunk.begin(),
               chunk.begin() + static_cast<ptrdiff_t>(got * info.channels));
  }
  // The loop ends the same way on end of data and on a decoding error, so the error has to be
  // asked for here, and its text copied, before sf_close frees the handle. On error the samples
  // decoded so far are discarded.
  int err = sf_error(file);
  std::string errText = err ? sf_strerror(file) : "";
  sf_close(file);
  if (err) return Fail(name, errText);
  if (pcm.empty()) return Fail(name, "the file holds no audio frames");
  return {AudioClip::FromSamples(name, std::move(pcm), info.channels, info.samplerate), {}};
}

DecodeResult AudioDecoder::DecodeFile(const std::string& path, AudioType type,
                                      const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(name, "cannot open " + path);
  // An empty file gets through here and fails in DecodeMemory with "no data".
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(name, "cannot read " + path);
  return DecodeMemory(bytes.data(), bytes.size(), type, name);
}

AudioType AudioDecoder::TypeFromExtension(const std::string& pathOrExtension) {
  size_t dot = pathOrExtension.find_last_of('.');
  size_t slash = pathOrExtension.find_last_of("/\\");
  // A dot before the last separator belongs to a directory, so "songs.ogg/track" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return AudioType::UNKNOWN;
  std::string ext = pathOrExtension.substr(dot + 1);
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == "wav" || ext == "wave") return AudioType::WAV;
  if (ext == "ogg" || ext == "oga") return AudioType::OGGVORBIS;
  if (ext == "mp3") return AudioType::MPEG;
  if (ext == "flac") return AudioType::FLAC;
  return AudioType::UNKNOWN;
}

}  // namespace qv
