#pragma once
#include <string>

namespace qvtools {

// libsndfile gives every Ogg stream a random serial number, which would make
// each song differ on every run. Rewriting the serial (and each page's
// checksum) gives stable files; players never look at the number.
class OggSerial {
public:
  // Rewrites every page of the file in `bytes`; false when it is not a
  // well-formed Ogg file (nothing is changed then).
  static bool SetSerial(std::string& bytes, unsigned serial);
  static unsigned PageCrc(const unsigned char* data, size_t size);
};

}  // namespace qvtools
