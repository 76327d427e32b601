#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tools/common/Random.h"
#include "tools/sounds/OggSerial.h"
#include "tools/sprites/Painter.h"
#include "tools/sprites/PngFile.h"

using qvtools::OggSerial;
using qvtools::Painter;
using qvtools::PngFile;
using qvtools::Pt;
using qvtools::Rgba;

namespace {

double AlphaSum(const Painter& p) {
  double sum = 0;
  const auto px = p.Pixels();
  for (size_t i = 3; i < px.size(); i += 4) sum += px[i] / 255.0;
  return sum;
}

// The path helpers must trace the shapes they name, at their true size, or
// every picture built from them comes out lopsided.
TEST(ToolsPaint, ShapesCoverTheirArea) {
  struct Case {
    const char* name;
    void (*path)(const Painter&);
    double area;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"circle",
       [](const Painter& p) {
         p.Circle({32.3f, 31.7f}, 20);
       },
       pi * 400},
      {"ellipse",
       [](const Painter& p) {
         p.Ellipse({32, 32}, 25, 10, 30);
       },
       pi * 250},
      {"square", [](const Painter& p) { p.RoundedRect(17, 22, 30, 20, 0); }, 600},
      {"rounded", [](const Painter& p) { p.RoundedRect(12, 12, 40, 40, 10); },
       1600 - (4 - pi) * 100},
      {"triangle",
       [](const Painter& p) {
         p.Polygon({{4, 60}, {60, 60}, {4, 4}});
       },
       56 * 56 / 2.0},
      {"hexagon",
       [](const Painter& p) {
         p.RegularPolygon({32, 32}, 20, 6, 30);
       },
       1.5 * std::sqrt(3.0) * 400},
      // A four-pointed star with inner radius r/sqrt(2) is a square's outline
      // pushed in: area = 4 * outer * inner * sin(45 deg).
      {"star",
       [](const Painter& p) {
         p.Star({32, 32}, 24, 12, 4, 0);
       },
       4 * 24 * 12 * std::sin(pi / 4)},
  };
  for (const Case& c : cases) {
    Painter p(64, 64);
    c.path(p);
    p.Colour({1, 1, 1, 1});
    p.Fill();
    EXPECT_NEAR(AlphaSum(p), c.area, c.area * 0.02) << c.name;
  }
}

// cairo keeps premultiplied ARGB in native words; the pixels handed to the
// encoder must come out as straight RGBA in that order, with no dark fringe
// on half-covered pixels.
TEST(ToolsPaint, PixelsAreStraightRgba) {
  Painter p(8, 1);
  cairo_rectangle(p.cr(), 0, 0, 4, 1);
  p.Colour({1, 0, 0, 1});
  p.Fill();
  cairo_rectangle(p.cr(), 0, 0, 8, 1);
  p.Colour({0, 0, 1, 0.5f});
  p.Fill();
  const auto px = p.Pixels();
  // Half blue over opaque red: opaque, colours mixed.
  EXPECT_EQ(px[3], 255);
  EXPECT_NEAR(px[0], 128, 1);
  EXPECT_EQ(px[1], 0);
  EXPECT_NEAR(px[2], 128, 1);
  // Half blue over nothing keeps its full blue at half alpha.
  EXPECT_EQ(px[6 * 4 + 0], 0);
  EXPECT_EQ(px[6 * 4 + 2], 255);
  EXPECT_NEAR(px[6 * 4 + 3], 128, 1);
}

TEST(ToolsPaint, BlurSpreadsLightWithoutLosingIt) {
  Painter p(96, 96);
  cairo_rectangle(p.cr(), 40, 40, 16, 16);
  p.Colour({1, 1, 1, 1});
  p.Fill();
  const double before = AlphaSum(p);
  p.Blur(6);
  const auto px = p.Pixels();
  EXPECT_NEAR(AlphaSum(p), before, before * 0.02);
  // The middle is no longer solid and light has reached well outside the square.
  EXPECT_LT(px[(48 * 96 + 48) * 4 + 3], 255);
  EXPECT_GT(px[(48 * 96 + 32) * 4 + 3], 0);
  EXPECT_EQ(px[(5 * 96 + 5) * 4 + 3], 0);
}

// Same pixels, same bytes; the bytes decode back to the same pixels; an
// opaque picture is stored without its alpha channel.
TEST(ToolsPaint, PngEncodingIsExactAndRepeatable) {
  for (const bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "translucent");
    const int w = 37, h = 23;
    std::vector<unsigned char> rgba(w * h * 4);
    qvtools::Random r(opaque ? 1 : 2);
    for (size_t i = 0; i < rgba.size(); ++i)
      rgba[i] = (i % 4 == 3 && opaque) ? 255 : static_cast<unsigned char>(r.Below(256));
    const std::string a = PngFile::Encode(rgba, w, h), b = PngFile::Encode(rgba, w, h);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
    // IHDR colour type: 2 = RGB, 6 = RGBA.
    EXPECT_EQ(static_cast<int>(a[25]), opaque ? 2 : 6);
    std::vector<unsigned char> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(PngFile::Decode(a, &back, &bw, &bh));
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
    EXPECT_TRUE(back == rgba);
  }
  EXPECT_TRUE(PngFile::Encode(std::vector<unsigned char>(10), 2, 2).empty());
  std::vector<unsigned char> none;
  int w = 0, h = 0;
  EXPECT_FALSE(PngFile::Decode("not a png", &none, &w, &h));
  EXPECT_FALSE(PngFile::Decode(
      PngFile::Encode(std::vector<unsigned char>(16, 9), 2, 2).substr(0, 40), &none, &w, &h));
}

// A tiny well-formed page: header, one segment of five bytes.
std::string OnePage() {
  std::string page = "OggS";
  page += std::string(1, '\0');  // version
  page += std::string(1, '\2');  // first page
  page += std::string(8, '\0');  // granule
  page += std::string("\x11\x22\x33\x44", 4);
  page += std::string(4, '\0');  // sequence
  page += std::string(4, '\0');  // crc
  page += std::string(1, '\1');
  page += std::string(1, '\5');
  page += "hello";
  return page;
}

TEST(ToolsOggSerial, RewritesSerialAndChecksumOfEveryPage) {
  std::string bytes = OnePage() + OnePage();
  ASSERT_TRUE(OggSerial::SetSerial(bytes, 0x01020304u));
  for (size_t at : {size_t{0}, OnePage().size()}) {
    EXPECT_EQ(bytes.substr(at + 14, 4), std::string("\x04\x03\x02\x01", 4));
    std::string page = bytes.substr(at, OnePage().size());
    const std::string stored = page.substr(22, 4);
    page.replace(22, 4, std::string(4, '\0'));
    const unsigned crc =
        OggSerial::PageCrc(reinterpret_cast<const unsigned char*>(page.data()), page.size());
    EXPECT_EQ(stored, std::string({char(crc & 255), char((crc >> 8) & 255), char((crc >> 16) & 255),
                                   char(crc >> 24)}));
  }
  // The checksum is the Ogg one: the standard check value of "123456789".
  EXPECT_EQ(OggSerial::PageCrc(reinterpret_cast<const unsigned char*>("123456789"), 9),
            0x89A1897Fu);
}

TEST(ToolsOggSerial, LeavesBrokenStreamsUntouched) {
  const std::string cases[] = {"", "not an ogg file at all, just text here",
                               OnePage().substr(0, 30), OnePage() + "OggX"};
  for (const std::string& c : cases) {
    std::string bytes = c;
    EXPECT_FALSE(OggSerial::SetSerial(bytes, 7)) << c.size();
    EXPECT_EQ(bytes, c);
  }
}

}  // namespace
