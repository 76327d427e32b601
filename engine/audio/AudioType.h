#pragma once

namespace qv {

// The container a caller says a clip is in. UNKNOWN lets the decoder look at
// the bytes; anything else must match what the bytes turn out to be, so a
// mislabelled song fails loudly instead of playing as noise.
enum class AudioType { UNKNOWN, WAV, OGGVORBIS, MPEG, FLAC };

const char* AudioTypeName(AudioType type);

}  // namespace qv
