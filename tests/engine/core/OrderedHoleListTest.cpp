#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/OrderedHoleList.h"

namespace {

struct Item {};

// The guessed search finds what bisection finds, however the keys are
// spread: evenly, with random gaps, in clusters far apart, or just two.
TEST(OrderedHoleList, FindsEveryKeysPlaceAsBisectionDoes) {
  std::mt19937_64 random(7);
  std::vector<std::vector<uint64_t>> spreads;
  spreads.push_back({5, 9});
  std::vector<uint64_t> even, gaps, clusters;
  for (uint64_t k = 1; k <= 3000; ++k) even.push_back(k);
  for (uint64_t k = 10; gaps.size() < 3000; k += 1 + random() % 40) gaps.push_back(k);
  for (int c = 0; c < 6; ++c)
    for (uint64_t k = 0; k < 400; ++k) clusters.push_back(uint64_t{1} << (20 + 6 * c) | k * 3);
  spreads.push_back(even);
  spreads.push_back(gaps);
  spreads.push_back(clusters);

  for (const std::vector<uint64_t>& keys : spreads) {
    qv::OrderedHoleList<Item> list;
    std::vector<Item> items(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) list.Insert(&items[i], keys[i]);
    std::vector<uint64_t> probes = {0, keys.front(), keys.back(), keys.back() + 1, UINT64_MAX};
    for (uint64_t k : keys) {
      probes.push_back(k);
      probes.push_back(k + 1);
      probes.push_back(k - 1);
    }
    for (uint64_t probe : probes) {
      const auto expected = static_cast<std::size_t>(
          std::lower_bound(keys.begin(), keys.end(), probe) - keys.begin());
      ASSERT_EQ(list.LowerBound(probe), expected) << "key " << probe << " of " << keys.size();
    }
  }
}

// Out and back in: an item goes back into its own hole, the rest keep their
// order, and closing up drops only the holes left.
TEST(OrderedHoleList, TakenOutLeavesAHoleItsItemComesBackInto) {
  qv::OrderedHoleList<Item> list;
  Item a, b, c, d;
  list.Insert(&a, 10);
  list.Insert(&b, 20);
  list.Insert(&c, 35);
  list.Insert(&d, 90);
  list.Remove(&b, 20);
  list.Remove(&d, 35);  // not the item with that key: nothing happens
  list.Remove(&c, 36);  // no such key
  EXPECT_EQ(list.items(), (std::vector<Item*>{&a, nullptr, &c, &d}));
  list.Insert(&b, 20);
  EXPECT_FALSE(list.hasHoles());
  list.Remove(&c, 35);
  list.CloseUp();
  EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &b, &d}));
  list.Insert(&c, 35);
  EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &b, &c, &d}));
}

}  // namespace
