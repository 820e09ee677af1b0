#pragma once
// A window whose width is what was last set, and which records every change.

#include <vector>

#include "app/window_tools.h"

namespace soundboard::testing {

class FakeWindowWidthAndBand final : public WindowWidthAndBand {
 public:
  int32_t GetWindowWidth() const override {
    ++reads;
    return width;
  }
  void SetWindowWidth(int32_t w) override {
    width = w;
    widthsSet.push_back(w);
  }
  void SetAlwaysOnTop(bool on) override { onTopSet.push_back(on); }

  int32_t width = StartWidth;
  mutable int reads = 0;
  std::vector<int32_t> widthsSet;
  std::vector<bool> onTopSet;
};

}  // namespace soundboard::testing
