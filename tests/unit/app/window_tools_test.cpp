#include "app/window_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_window_width_and_band.h"

namespace soundboard {
namespace {

TEST(WindowTools, StretchWidensOnlyFromExactlyTheNarrowWidth) {
  struct Case {
    int32_t current;
    int32_t stretched;
  };
  const Case cases[] = {
      {521, 522},  // the start width is not the narrow one: the first click narrows by growing one pixel
      {522, 725},
      {725, 522},
      {0, 522},
      {523, 522},
      {724, 522},
      {1000, 522},
      {-1, 522},
  };
  for (const Case& c : cases) EXPECT_EQ(StretchedWidth(c.current), c.stretched) << c.current;
}

using FakeWindow = testing::FakeWindowWidthAndBand;

TEST(WindowTools, StretchWindowReadsTheWidthAtEveryClick) {
  FakeWindow window;
  for (int i = 0; i < 4; ++i) StretchWindow(window);
  EXPECT_EQ(window.widthsSet, (std::vector<int32_t>{522, 725, 522, 725}));
  EXPECT_EQ(window.reads, 4);
  // A width the window system chose itself is read, not remembered.
  window.width = 600;
  StretchWindow(window);
  EXPECT_EQ(window.width, 522);
  EXPECT_TRUE(window.onTopSet.empty());
}

TEST(WindowTools, PinAndUnpinSetTheOnTopStateAndNothingElse) {
  FakeWindow window;
  PinOnTop(window);
  PinOnTop(window);
  UnpinFromTop(window);
  UnpinFromTop(window);
  EXPECT_EQ(window.onTopSet, (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(window.widthsSet.empty());
}

}  // namespace
}  // namespace soundboard
