#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qvtools {

// PNG encoding with every setting pinned (compression level, filters, no
// time stamp), so the same pixels always give the same bytes. Fully opaque
// pictures drop their alpha channel, which saves a quarter of the size.
class PngFile {
public:
  // `rgba` is straight-alpha RGBA8, rows top to bottom. Empty on failure.
  static std::string Encode(const std::vector<unsigned char>& rgba, int width, int height);
  // Decodes any PNG to straight RGBA8; false when it is not one.
  static bool Decode(const std::string& bytes, std::vector<unsigned char>* rgba, int* width,
                     int* height);
  static bool Write(const std::filesystem::path& file, const std::vector<unsigned char>& rgba,
                    int width, int height, std::string* error);
};

}  // namespace qvtools
