/*
 * Checks the helpers that turn timed events into distances, values and depths, together with the
 * null tests and the alpha setter. An event gives a start and end time, a start and end value and
 * an ease; the distance helper treats the values as speeds, while the value helper interpolates
 * between them. Both hold their result outside the event's time span instead of extrapolating.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/util/EngineHelper.h"
#include "game/util/GameplayUtility.h"

using QV::Data::EachEvent;
using QV::Utils::Ease;
using QV::Utils::GameplayUtility;

TEST(GameplayUtility, CalculateDistanceUnderALinearSpeedRamp) {
  EachEvent e;
  e.startTime = 0;
  e.endTime = 1;
  e.startValue = 2;
  e.endValue = 4;
  e.moveType = Ease::Linear;
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(-0.5f, e), 0.0f);
  // At 0.5 the speed has reached 3, and the mean of 2 and 3 over half a second is 1.25. The full
  // second gives (2 + 4) / 2 = 3, which then stays fixed after the end.
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(0.5f, e), 1.25f);
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(1.0f, e), 3.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(2.0f, e), 3.0f);
}

TEST(GameplayUtility, CalculateDistanceFollowsTheEaseAndIgnoresTheRange) {
  EachEvent e;
  e.startTime = 1;
  e.endTime = 3;
  e.startValue = 0;
  e.endValue = 8;
  e.moveType = Ease::InQuad;
  e.startRange = 0.5f;  // the distance always reads the whole curve
  e.endRange = 0.75f;
  // Half way in time the speed is 8 * 0.25 = 2; trapezoid over 1 s: (2 + 0) / 2.
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(2.0f, e), 1.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(0.5f, e), 0.0f);
  // The trapezoid uses just the first and the current speed, so the full event gives (0 + 8) / 2 *
  // 2 = 8, more than the exact area under the quadratic ramp.
  EXPECT_FLOAT_EQ(GameplayUtility::CalculateDistance(3.0f, e), 8.0f);
}

TEST(GameplayUtility, ValueOfAnEasedSegment) {
  EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(1.5f, 1, 2, 10, 20, Ease::Linear, 0, 1),
                  15.0f);
  // Half way through, InQuad stands at 0.25, so the value is 10 + 10 * 0.25 = 12.5.
  EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(1.5f, 1, 2, 10, 20, Ease::InQuad, 0, 1),
                  12.5f);
  // The linear curve is read at 0.75, and rescaling the range 0.5 to 1 turns that back into 0.5,
  // hence 15 again.
  EXPECT_FLOAT_EQ(
      GameplayUtility::GetValueFromTimeAndValue(1.5f, 1, 2, 10, 20, Ease::Linear, 0.5f, 1), 15.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(2.0f, 1, 2, 10, 20, Ease::InQuad, 0, 1),
                  20.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(9.0f, 1, 2, 10, 20, Ease::InQuad, 0, 1),
                  20.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(0.0f, 1, 2, 10, 20, Ease::Linear, 0, 1),
                  10.0f);
}

TEST(GameplayUtility, DepthFromDrawingOrder) {
  // Each order step moves the depth by -0.02, so 5 gives -0.1 and a negative order ends up on the
  // positive side.
  EXPECT_FLOAT_EQ(GameplayUtility::GetPositionZFromPosOrder(5), -0.1f);
  EXPECT_FLOAT_EQ(GameplayUtility::GetPositionZFromPosOrder(0), 0.0f);
  EXPECT_FLOAT_EQ(GameplayUtility::GetPositionZFromPosOrder(-3), 0.06f);
}

TEST(GameplayUtility, NullAndEmptyTests) {
  int value = 0;
  int* none = nullptr;
  std::shared_ptr<int> shared;
  EXPECT_TRUE(GameplayUtility::IsNull(none));
  EXPECT_FALSE(GameplayUtility::IsNull(&value));
  EXPECT_TRUE(GameplayUtility::IsNull(shared));
  EXPECT_FALSE(GameplayUtility::IsNull(std::make_shared<int>(1)));
  // The value is 0 on purpose: a zero must not be mistaken for a null pointer.
  EXPECT_FALSE(GameplayUtility::IsNull(value));  // a value is never null
  EXPECT_TRUE(GameplayUtility::IsNotNull(value));

  std::vector<int> empty;
  std::vector<int> one{1};
  // The pointer is typed so that the template can deduce the container; a missing one counts as
  // empty and must not be dereferenced.
  const std::vector<int>* missing = nullptr;
  EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(missing));
  EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(&empty));
  EXPECT_FALSE(GameplayUtility::IsNullOrEmpty(&one));
  EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(empty));
  EXPECT_FALSE(GameplayUtility::IsNullOrEmpty(one));
  EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(std::shared_ptr<std::vector<int>>()));
}

TEST(EngineHelper, SetAlphaKeepsTheTint) {
  const qv::Color c = QV::Utils::EngineHelper::SetAlpha(qv::Color(0.2f, 0.4f, 0.6f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.g, 0.4f);
  EXPECT_FLOAT_EQ(c.b, 0.6f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
}
