#pragma once
// The value below which the given fraction of the values lies.

#include <algorithm>
#include <vector>

namespace soundboard {

inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

}  // namespace soundboard
