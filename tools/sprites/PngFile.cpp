/*
 * Turns straight RGBA8 pixels into PNG bytes and back through libpng, working in memory and
 * leaving the disk to AtomicFile. libpng reaches that memory through two callbacks, which find the
 * output string or the read cursor behind its io pointer. On an error libpng jumps back to the
 * setjmp of the running method, which frees the structs and returns an empty string or false.
 */
#include "tools/sprites/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tools/common/AtomicFile.h"

namespace qvtools {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

struct Reader {
  const std::string* bytes;
  size_t at = 0;
};

void Take(png_structp png, png_bytep data, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in Decode, so input that ends early gives
  // false instead of a read past the string.
  if (r->at + length > r->bytes->size()) png_error(png, "truncated");
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
}

}  // namespace

std::string PngFile::Encode(const std::vector<unsigned char>& rgba, int width, int height) {
  // Widening width first keeps the product out of int arithmetic. The buffer must match exactly: 2
  // by 1 pixels needs 8 bytes, and 7 or 9 give an empty result.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return {};
  bool opaque = true;
  for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  const int channels = opaque ? 3 : 4;
  std::vector<unsigned char> rows(static_cast<size_t>(width) * height * channels);
  // p steps over 4 source bytes while q steps over 3 or 4, so an opaque pixel loses just its alpha
  // byte.
  for (size_t p = 0, q = 0; p < rgba.size(); p += 4, q += channels)
    std::memcpy(&rows[q], &rgba[p], channels);

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, &rows[static_cast<size_t>(y) * width * channels]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool PngFile::Decode(const std::string& bytes, std::vector<unsigned char>* rgba, int* width,
                     int* height) {
  // This check leaves the reader at 0, because png_read_info reads the eight signature bytes again
  // itself.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  Reader reader{&bytes};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, Take);
  png_read_info(png, info);
  // Palette and low-bit grey are expanded, 16-bit samples cut to 8, grey spread to three channels,
  // and 0xFF added where alpha is absent. The row pointers below rely on the resulting four bytes
  // a pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  rgba->assign(static_cast<size_t>(w) * h * 4, 0);
  std::vector<png_bytep> rowPointers(h);
  for (int y = 0; y < h; ++y) rowPointers[y] = &(*rgba)[static_cast<size_t>(y) * w * 4];
  png_read_image(png, rowPointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *width = w;
  *height = h;
  return true;
}

bool PngFile::Write(const std::filesystem::path& file, const std::vector<unsigned char>& rgba,
                    int width, int height, std::string* error) {
  const std::string bytes = Encode(rgba, width, height);
  // A real PNG has at least its signature, so an empty string can stand for failure; the target
  // file is then not touched.
  if (bytes.empty()) {
    if (error) *error = "cannot encode " + file.string();
    return false;
  }
  return AtomicFile::Write(file, bytes, error);
}

}  // namespace qvtools
