/*
 * Walks a copy of the file page by page, patching serial and checksum, and swaps it in only after
 * the last page has parsed.
 */
#include "tools/sounds/OggSerial.h"

#include <cstring>
#include <vector>

namespace qvtools {

unsigned OggSerial::PageCrc(const unsigned char* data, size_t size) {
  // Ogg's CRC-32: polynomial 0x04c11db7, not reflected, zero start.
  static const std::vector<unsigned> table = [] {
    std::vector<unsigned> t(256);
    for (unsigned i = 0; i < 256; ++i) {
      unsigned r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
      t[i] = r;
    }
    return t;
  }();
  unsigned crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

bool OggSerial::SetSerial(std::string& bytes, unsigned serial) {
  std::string out = bytes;
  auto* d = reinterpret_cast<unsigned char*>(out.data());
  size_t pos = 0;
  while (pos < out.size()) {
    // Sizes are compared with the bytes left, so a truncated page is refused before anything past
    // the end is read.
    if (out.size() - pos < 27 || std::memcmp(d + pos, "OggS", 4) != 0) return false;
    const size_t segments = d[pos + 26];
    if (out.size() - pos < 27 + segments) return false;
    size_t body = 0;
    // The segment table's bytes add up to the body size: 255, 255 and 10 give 520, hence a page of
    // 27 + 3 + 520 = 550 bytes.
    for (size_t i = 0; i < segments; ++i) body += d[pos + 27 + i];
    const size_t pageSize = 27 + segments + body;
    if (out.size() - pos < pageSize) return false;
    for (int i = 0; i < 4; ++i) d[pos + 14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    // The checksum covers the new serial and counts its own field as zero, so this order matters.
    std::memset(d + pos + 22, 0, 4);
    const unsigned crc = PageCrc(d + pos, pageSize);
    for (int i = 0; i < 4; ++i) d[pos + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    pos += pageSize;
  }
  if (pos == 0) return false;
  bytes.swap(out);
  return true;
}

}  // namespace qvtools
