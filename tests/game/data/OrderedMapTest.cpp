/*
 * Pins down the order in which an OrderedMap is walked: the first insertion decides a key's place,
 * replacing its value keeps that place, and a place freed by a removal is used again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/OrderedMap.h"

using QV::Data::OrderedMap;

namespace {
std::vector<std::string> Keys(const OrderedMap<std::string, int>& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  return keys;
}
}  // namespace

TEST(OrderedMap, KeepsInsertionOrderAndReplacesInPlace) {
  OrderedMap<std::string, int> m;
  m.Set("b", 1);
  m.Set("a", 2);
  m.Set("c", 3);
  m.Set("a", 20);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(*m.Find("a"), 20);
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m.GetOrAdd("d"), 0);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST(OrderedMap, AnEntryAddedAfterARemovalTakesTheFreedPlace) {
  OrderedMap<std::string, int> m;
  for (const char* k : {"a", "b", "c"}) m.Set(k, 1);
  EXPECT_TRUE(m.Remove("b"));
  EXPECT_FALSE(m.Remove("b"));
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"a", "c"}));
  // Removing b left a gap between a and c. x fills it, giving a, x, c; with no gap left, y goes to
  // the end.
  m.Set("x", 2);
  m.Set("y", 3);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"a", "x", "c", "y"}));
  EXPECT_EQ(m.size(), 4u);
  EXPECT_FALSE(m.Contains("b"));
}
