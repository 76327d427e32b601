/*
 * Lays the generated pictures out as centred rows of tiles on one sheet and saves it as a PNG.
 * Tiles are first grouped into rows, then the sheet's height is added up from the tallest tile of
 * each row, and only then are the pictures loaded and placed. Both passes must count tiles and
 * gaps in the same way, or the rows would not fit the sheet. The first picture that cannot be
 * loaded ends the work with no sheet written.
 */
#include "tools/sprites/ContactSheet.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "tools/sprites/Painter.h"
#include "tools/sprites/PngFile.h"
#include "tools/sprites/ScoreMark.h"

namespace qvtools {

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 4, kTileW = 320, kTileH = 180, kGap = 16;

struct Tile {
  // Lies below the resources folder and has no .png ending. The size beside it is the one on the
  // sheet, whatever size the file has.
  std::string path;
  int w, h;
};

bool LoadInto(const fs::path& file, Painter* out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!in || !PngFile::Decode(bytes.str(), &rgba, &w, &h)) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  *out = Painter::FromPixels(rgba, w, h);
  return true;
}

}  // namespace

bool ContactSheet::Write(const Catalogue& catalogue, const fs::path& resources,
                         const fs::path& file, std::string* error) {
  // Rows: chapter pictures, then every song in catalogue order, then the
  // portraits, then the six score marks.
  std::vector<std::vector<Tile>> rows(1);
  // An empty path adds no tile, so an entry without a picture leaves no gap in its row.
  auto add = [&](std::vector<Tile>& row, const std::string& path, int w, int h) {
    if (!path.empty()) row.push_back({path, w, h});
  };
  // This row is not wrapped: four chapter pictures take 4 * 320 + 3 * 16 = 1328 of the sheet's
  // 1360 pixels.
  for (const auto& ch : catalogue.chapters) add(rows[0], ch.illustration, kTileW, kTileH);
  std::vector<Tile> songs;
  for (const auto& ch : catalogue.chapters)
    for (const auto& l : ch.levels) add(songs, l.illustration, kTileW, kTileH);
  std::vector<Tile> portraits;
  for (const auto& c : catalogue.characters) add(portraits, c.illustration, 200, 300);
  std::vector<Tile> marks;
  for (int m = 0; m < ScoreMark::kCount; ++m)
    add(marks, "UI/ScoreMark/Mark" + std::to_string(m), 128, 128);
  // The step and the row length must agree: 4 tiles for songs and portraits, 8 for the marks,
  // whose full row is 8 * 128 + 7 * 16 = 1136 wide.
  for (const std::vector<Tile>* group : {&songs, &portraits, &marks})
    for (size_t i = 0; i < group->size(); i += kColumns + (group == &marks ? 4 : 0)) {
      const size_t per = group == &marks ? kColumns + 4 : kColumns;
      rows.emplace_back(group->begin() + i, group->begin() + std::min(group->size(), i + per));
    }

  const int width = kGap + kColumns * (kTileW + kGap);
  int height = kGap;
  for (const auto& row : rows) {
    int tallest = 0;
    for (const Tile& t : row) tallest = std::max(tallest, t.h);
    height += tallest + kGap;
  }
  Painter sheet(width, height);
  sheet.Linear({0, 0}, {0, static_cast<float>(height)},
               {{0, Rgba::Hex(0x26222E)}, {1, Rgba::Hex(0x15131B)}});
  sheet.Flood();
  int y = kGap;
  for (const auto& row : rows) {
    // Starting at minus one gap makes n tiles count n - 1 gaps, so the row is centred without a
    // trailing gap.
    int rowW = -kGap, tallest = 0;
    for (const Tile& t : row) rowW += t.w + kGap, tallest = std::max(tallest, t.h);
    int x = (width - rowW) / 2;
    for (const Tile& t : row) {
      Painter picture(1, 1);
      if (!LoadInto(resources / (t.path + ".png"), &picture, error)) return false;
      sheet.Place(picture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(t.w),
                  static_cast<float>(t.h));
      x += t.w + kGap;
    }
    y += tallest + kGap;
  }
  return sheet.SavePng(file, error);
}

}  // namespace qvtools
