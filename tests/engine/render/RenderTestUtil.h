#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/OffscreenContext.h"
#include "engine/render/Screenshot.h"

namespace qv::test {

struct Rgba {
  int r, g, b, a;
};

// Pixels read back from the bound framebuffer, addressed with the origin at the
// bottom left as the screen maths uses.
class Pixels {
public:
  Pixels(int width, int height)
      : width_(width), height_(height), data_(Screenshot::ReadPixels(width, height)) {}
  Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {data_[i], data_[i + 1], data_[i + 2], data_[i + 3]};
  }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  int width_, height_;
  std::vector<std::uint8_t> data_;
};

inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) ||
      (want.a >= 0 && off(got.a, want.a)))
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a << ") want ("
           << want.r << "," << want.g << "," << want.b << "," << want.a << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace qv::test

// Opens the offscreen context or fails the test with SDL's reason.
#define QV_REQUIRE_CONTEXT(ctx) ASSERT_TRUE((ctx).ok()) << (ctx).error()
