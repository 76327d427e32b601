/*
 * Checks the easing functions against a table of known values, then probes the edges the table
 * cannot show. Evaluate turns a time and a duration into progress along the chosen curve, and a
 * longer form reads just a part of that curve and stretches it back to 0 to 1. The table also
 * drives the checks on ends, degenerate durations and the full range, so a new row is covered by
 * those as well. Rows must follow the numeric order of the enumeration, since the first test
 * compares each row's index with its curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/util/EaseUtility.h"

using QV::Utils::Ease;
using QV::Utils::EaseUtility;

namespace {

// One row of the table: a curve and its expected values, where at[i] belongs to progress (i + 1) /
// 4.
struct Curve {
  Ease ease;
  float at[3];  // values at a quarter, half and three quarters of the way
};

// Reference values worked out in double precision from the curve definitions;
// the duration of 2 makes sure time is normalised by the duration, not used raw.
const std::vector<Curve> kCurves = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9960938f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.01196944f, 0.5f, 0.9880306f}},
    {Ease::InBack, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutBack, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutBack, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.9726562f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

}  // namespace

TEST(EaseUtility, EveryCurveAtItsQuarterPoints) {
  // The table walks the enumeration in order, so no curve is left unchecked.
  for (size_t i = 0; i < kCurves.size(); ++i)
    ASSERT_EQ(static_cast<int>(kCurves[i].ease), static_cast<int>(i));
  // The loop above would also pass for a table that stops early, so the last row has to be the
  // last curve as well.
  ASSERT_EQ(static_cast<int>(kCurves.back().ease), static_cast<int>(Ease::InOutBounce));
  for (const Curve& c : kCurves) {
    for (int i = 0; i < 3; ++i) {
      // Gives the times 0.5, 1.0 and 1.5 out of a duration of 2.
      const float time = 2.0f * 0.25f * static_cast<float>(i + 1);
      // The tolerance leaves room for single-precision arithmetic and for table values rounded to
      // about seven digits.
      EXPECT_NEAR(EaseUtility::Evaluate(c.ease, time, 2.0f), c.at[i], 2e-6)
          << "ease " << static_cast<int>(c.ease) << " at time " << time;
    }
  }
}

TEST(EaseUtility, EndsAndDegenerateDurations) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // A duration of zero must be caught before any division by it. The result is exactly 1 for
    // every row.
    EXPECT_EQ(EaseUtility::Evaluate(c.ease, 0.3f, 0.0f), 1.0f);   // nothing to wait for
    EXPECT_EQ(EaseUtility::Evaluate(c.ease, -0.1f, 1.0f), 0.0f);  // not started
    EXPECT_EQ(EaseUtility::Evaluate(c.ease, 1.5f, 1.0f), 1.0f);   // finished
    // The start is allowed to miss by a thousandth, against a millionth at the end, so a curve may
    // begin slightly off zero.
    EXPECT_NEAR(EaseUtility::Evaluate(c.ease, 0.0f, 1.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(EaseUtility::Evaluate(c.ease, 1.0f, 1.0f), 1.0f, 1e-6f);
  }
}

// The Back curves give the same results as the Cubic ones, without the dip below 0 or rise above 1
// that such curves usually have. Equality is exact here, so both must go through the same
// arithmetic; InBack at one half is 0.5 cubed, or 0.125.
TEST(EaseUtility, BackCurvesHaveNoOvershoot) {
  EXPECT_EQ(EaseUtility::Evaluate(Ease::InBack, 0.5f, 1.0f), 0.125f);
  for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InBack, t, 1.0f),
              EaseUtility::Evaluate(Ease::InCubic, t, 1.0f));
    EXPECT_EQ(EaseUtility::Evaluate(Ease::OutBack, t, 1.0f),
              EaseUtility::Evaluate(Ease::OutCubic, t, 1.0f));
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InOutBack, t, 1.0f),
              EaseUtility::Evaluate(Ease::InOutCubic, t, 1.0f));
  }
}

TEST(EaseUtility, ExpoSnapsToTheEnd) {
  // The plain formula 1 - 2^(-10t) reaches only about 0.99902 at the end. Being exactly 1 this
  // close to it shows that progress near 1 is snapped, while 0.99 below is still outside the
  // snapping zone and stays under 1.
  EXPECT_EQ(EaseUtility::Evaluate(Ease::OutExpo, 1.0f - 0.00005f, 1.0f), 1.0f);
  EXPECT_EQ(EaseUtility::Evaluate(Ease::InOutExpo, 1.0f - 0.00005f, 1.0f), 1.0f);
  // Without a case of its own the start would be 2^-10, about 0.00098, and not an exact 0.
  EXPECT_EQ(EaseUtility::Evaluate(Ease::InExpo, 0.0f, 1.0f), 0.0f);
  EXPECT_LT(EaseUtility::Evaluate(Ease::OutExpo, 0.99f, 1.0f), 1.0f);
}

TEST(EaseUtility, BounceAtTheMiddle) {
  // The middle falls in the second arc of the bounce, centred on 6/11. Here u is about -0.04545,
  // so 7.5625 * u * u is 0.015625 and the sum is 0.765625.
  const float u = 0.5f - 0.54545456f;
  EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::OutBounce, 0.5f, 1.0f), 7.5625f * u * u + 0.75f);
  // The two extra arguments leave the result unchanged: it is still 0.765625 with 3 and 9 passed
  // in.
  EXPECT_NEAR(EaseUtility::Bounce::EaseOut(0.5f, 1.0f, 3.0f, 9.0f), 0.765625f, 1e-6f);
  // The nested class is usable on its own, unclamped.
  EXPECT_FLOAT_EQ(EaseUtility::Bounce::EaseIn(0.25f, 1.0f),
                  1.0f - EaseUtility::Bounce::EaseOut(0.75f, 1.0f));
  // The second half of EaseInOut replays EaseOut at half the size: progress 0.75 maps to 0.5, and
  // 0.765625 * 0.5 + 0.5 gives 0.8828125, the same as in the table.
  EXPECT_FLOAT_EQ(EaseUtility::Bounce::EaseInOut(0.75f, 1.0f),
                  EaseUtility::Bounce::EaseOut(0.5f, 1.0f) * 0.5f + 0.5f);
}

TEST(EaseUtility, UnknownValuesFallBackToOutQuad) {
  // The last curve has the number 30, so 31 is the first value past the end; 99 and -1 cover far
  // above and below.
  for (int raw : {31, 99, -1}) {
    for (float t : {0.2f, 0.5f, 0.8f}) {
      EXPECT_EQ(EaseUtility::Evaluate(static_cast<Ease>(raw), t, 1.0f),
                EaseUtility::Evaluate(Ease::OutQuad, t, 1.0f))
          << raw;
    }
  }
}

TEST(EaseUtility, RangeReadsPartOfTheCurveRescaled) {
  // Time 0 reads the curve at 0.5, and (0.5 - 0.5) / (1 - 0.5) brings that back to 0. Half the
  // time reads it at 0.75, which becomes 0.5.
  EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::Linear, 0.0f, 2.0f, 0.5f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::Linear, 2.0f, 2.0f, 0.5f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::Linear, 1.0f, 2.0f, 0.5f, 1.0f), 0.5f);
  // Second half of InQuad: at the middle of the time we are at 0.75 of the
  // curve, (0.5625 - 0.25) / (1 - 0.25).
  EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::InQuad, 1.0f, 2.0f, 0.5f, 1.0f), 0.3125f / 0.75f);
  // Reading the whole curve must agree with the short form, since subtracting its start and
  // dividing by its span should change next to nothing.
  for (const Curve& c : kCurves) {
    for (float t : {0.25f, 0.5f, 0.75f}) {
      EXPECT_NEAR(EaseUtility::Evaluate(c.ease, t, 1.0f, 0.0f, 1.0f),
                  EaseUtility::Evaluate(c.ease, t, 1.0f), 1e-6f)
          << static_cast<int>(c.ease);
    }
  }
}
