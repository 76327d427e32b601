#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qv::testing {

// The value below which the fraction `p` of the samples lie (nearest rank),
// as the benchmarks report frame times.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace qv::testing
