#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tools/sounds/OggSerial.h"
#include "tools/sprites/Canvas.h"

using qvtools::Canvas;
using qvtools::OggSerial;
using qvtools::Rgba;

namespace {

double AlphaSum(const Canvas& c) {
  double sum = 0;
  const auto px = c.Pixels();
  for (size_t i = 3; i < px.size(); i += 4) sum += px[i] / 255.0;
  return sum;
}

// Coverage from the distance must add up to the shape's true area, or every
// edge comes out too fat or too thin.
TEST(ToolsRaster, ShapesCoverTheirArea) {
  struct Case {
    const char* name;
    Canvas::Distance shape;
    double area;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"circle", Canvas::Circle({32.3f, 31.7f}, 20), pi * 400},
      {"ring", Canvas::Ring({32, 32}, 20, 4), pi * (22 * 22 - 18 * 18)},
      {"square", Canvas::RoundedRect({32, 32}, 15, 10, 0), 600},
      {"triangle", Canvas::Triangle({4, 60}, {60, 60}, {4, 4}), 56 * 56 / 2.0},
      {"hexagon", Canvas::RegularPolygon({32, 32}, 20, 6, 30), 1.5 * std::sqrt(3.0) * 400},
      {"capsule", Canvas::Bar({16, 32}, {48, 32}, 6), 32 * 12 + pi * 36},
  };
  for (const Case& c : cases) {
    Canvas canvas(64, 64);
    canvas.Fill(c.shape, Rgba{1, 1, 1, 1});
    EXPECT_NEAR(AlphaSum(canvas), c.area, c.area * 0.02) << c.name;
  }
}

TEST(ToolsRaster, EdgesAreAntiAliasedAndBlendingIsSourceOver) {
  Canvas canvas(8, 1);
  // Half-plane x < 4.25: pixel 3 fully in, pixel 4 a quarter in.
  canvas.Fill([](float x, float) { return x - 4.25f; }, Rgba{1, 0, 0, 1});
  auto px = canvas.Pixels();
  EXPECT_EQ(px[3 * 4 + 3], 255);
  EXPECT_NEAR(px[4 * 4 + 3], 64, 1);
  EXPECT_EQ(px[5 * 4 + 3], 0);
  // Straight colour survives partial coverage: no dark fringe.
  EXPECT_EQ(px[4 * 4 + 0], 255);

  // Half-transparent blue over opaque red: alpha stays 1, colour mixes.
  canvas.Fill([](float, float) { return -1.0f; }, Rgba{0, 0, 1, 0.5f});
  px = canvas.Pixels();
  EXPECT_EQ(px[0 + 3], 255);
  EXPECT_NEAR(px[0 + 0], 128, 1);
  EXPECT_NEAR(px[0 + 2], 128, 1);
  // Blue alone over a transparent pixel keeps its own colour at half alpha.
  EXPECT_EQ(px[6 * 4 + 2], 255);
  EXPECT_NEAR(px[6 * 4 + 3], 128, 1);
}

TEST(ToolsRaster, ArcCoversOnlyItsAngles) {
  Canvas canvas(101, 101);
  // The bottom quarter only: -45..45 degrees around straight down.
  canvas.Fill(Canvas::Arc({50.5f, 50.5f}, 40, 6, -45, 45), Rgba{1, 1, 1, 1});
  const auto px = canvas.Pixels();
  auto alphaAt = [&](int x, int y) { return px[(y * 101 + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(50, 90), 255);  // straight below the centre
  EXPECT_EQ(alphaAt(50, 10), 0);    // straight above
  EXPECT_EQ(alphaAt(10, 50), 0);    // to the side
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
