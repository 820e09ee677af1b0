// The skinning library's table of skinned windows, alone: handles are only
// keys here, so made-up values stand for windows.

#include "skinlib/window_table_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace soundboard::skinlib {
namespace {

HWND Handle(uintptr_t n) { return reinterpret_cast<HWND>(n); }

void CountWindow(HWND, WindowSkin&, void* context) { ++*static_cast<int*>(context); }

int CountWindows() {
  int count = 0;
  ForEachWindowSkin(CountWindow, &count);
  return count;
}

// Handles as the system hands them out (close together, a step of 2 or 4)
// and some far apart; enough of them that the table grows more than once.
std::vector<HWND> Handles() {
  std::vector<HWND> handles;
  for (uintptr_t n = 0x10020; handles.size() < 1500; n += 2) handles.push_back(Handle(n));
  for (uintptr_t n = 1; n < 40; ++n) handles.push_back(Handle(n << 40 | 0x44));
  return handles;
}

TEST(WindowTable, FindsEveryWindowAddedUntilItIsRemoved) {
  const std::vector<HWND> handles = Handles();
  std::vector<WindowSkin> skins(handles.size());
  for (size_t i = 0; i < handles.size(); ++i) ASSERT_TRUE(AddWindowSkin(handles[i], &skins[i]));
  EXPECT_EQ(CountWindows(), int(handles.size()));

  // Removed out of the order of adding: every third, then every other that is left.
  std::set<size_t> removed;
  for (size_t i = 0; i < handles.size(); i += 3) removed.insert(i);
  for (size_t i = 1; i < handles.size(); i += 6) removed.insert(i);
  for (size_t i : removed) RemoveWindowSkin(handles[i]);

  for (size_t i = 0; i < handles.size(); ++i) {
    if (removed.count(i)) {
      EXPECT_EQ(FindWindowSkin(handles[i]), nullptr) << i;
    } else {
      EXPECT_EQ(FindWindowSkin(handles[i]), &skins[i]) << i;
    }
  }
  EXPECT_EQ(CountWindows(), int(handles.size() - removed.size()));

  for (size_t i = 0; i < handles.size(); ++i) {
    if (!removed.count(i)) RemoveWindowSkin(handles[i]);
  }
  EXPECT_EQ(CountWindows(), 0);
}

TEST(WindowTable, AddsAWindowOnceAndTakesNoNullHandle) {
  WindowSkin first = {}, second = {};
  ASSERT_TRUE(AddWindowSkin(Handle(0x2000), &first));
  EXPECT_FALSE(AddWindowSkin(Handle(0x2000), &second)) << "the window is in the table already";
  EXPECT_EQ(FindWindowSkin(Handle(0x2000)), &first);
  EXPECT_FALSE(AddWindowSkin(nullptr, &second));
  EXPECT_EQ(FindWindowSkin(nullptr), nullptr);
  RemoveWindowSkin(Handle(0x2000));
  RemoveWindowSkin(Handle(0x2000));  // gone already: nothing happens
  EXPECT_EQ(FindWindowSkin(Handle(0x2000)), nullptr);
  EXPECT_EQ(CountWindows(), 0);
}

}  // namespace
}  // namespace soundboard::skinlib
