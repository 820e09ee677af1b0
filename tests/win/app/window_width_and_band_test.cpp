// The window tools against a real top-level window and a second program's
// window, under Wine: outer width, always-on-top band, stacking, activation.

#include "app/window_width_and_band_win.h"

#include <gtest/gtest.h>

#include "app/main_window_win.h"

namespace soundboard {
namespace {

// Drains the queue ten times with a 10 ms sleep after each drain, about 100 ms in all, so that
// messages set off by earlier calls (showing, activation, moves) are handled before a check reads
// the window state.
void PumpMessages() {
  MSG message;
  for (int i = 0; i < 10; ++i) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
}

// Gives the outer rectangle, frame included, in screen coordinates; if the call fails, the
// rectangle stays all zeros.
RECT OuterOf(HWND window) {
  RECT outer = {};
  GetWindowRect(window, &outer);
  return outer;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

// True when upper lies above lower among the top-level windows.
bool IsAbove(HWND upper, HWND lower) {
  // Walks down the z-order from upper, so it is true only when lower lies somewhere below it.
  // Reaching the end of the list gives false, and so does passing the same window twice, since the
  // walk starts at upper's next window.
  for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
    if (next == lower) return true;
  }
  return false;
}

class WindowWidthAndBandTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(board_.Create(GetModuleHandleA(nullptr)));
    // As the program starts: narrowed while hidden, then shown.
    WindowWidthAndBandWin(board_.Handle()).SetWindowWidth(StartWidth);
    // Shown only after narrowing, so the window first appears at the start width.
    ShowWindow(board_.Handle(), SW_SHOWNORMAL);
    // Another program's window, overlapping the board.
    other_ = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(other_, nullptr);
    // Lets creation and showing settle before a test checks activation or stacking.
    PumpMessages();
  }
  void TearDown() override { DestroyWindow(other_); }

  // As a user does: a press on a blank part of the board's client area.
  void ClickOnBoard() {
    // Client point (300, 410), which the test takes as blank, turned into screen coordinates. It
    // goes in through SendInput, so the press arrives as user input.
    POINT blank = {300, 410};
    ClientToScreen(board_.Handle(), &blank);
    SetCursorPos(blank.x, blank.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    // Pumps up to 100 rounds, about 10 s, until the board is in front; the caller asserts that it
    // got there.
    for (int i = 0; i < 100 && GetForegroundWindow() != board_.Handle(); ++i) PumpMessages();
  }

  void Activate(HWND window) {
    // Both calls are made so the window is in front and is also the active one.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    PumpMessages();
  }

  MainWindow board_;
  HWND other_ = nullptr;
};

TEST_F(WindowWidthAndBandTest, WidthChangesKeepHeightCornerStackingAndActivation) {
  WindowWidthAndBandWin window(board_.Handle());
  Activate(other_);
  ASSERT_EQ(GetForegroundWindow(), other_);
  ASSERT_TRUE(IsAbove(other_, board_.Handle()));
  const RECT before = OuterOf(board_.Handle());
  EXPECT_EQ(window.GetWindowWidth(), StartWidth);

  // The list starts at StartWidth, so the first setting leaves the size as it is, and NarrowWidth
  // is set again after WideWidth.
  for (int32_t width : {StartWidth, NarrowWidth, WideWidth, NarrowWidth}) {
    SCOPED_TRACE(width);
    window.SetWindowWidth(width);
    PumpMessages();
    const RECT after = OuterOf(board_.Handle());
    EXPECT_EQ(after.right - after.left, width);
    EXPECT_EQ(window.GetWindowWidth(), width);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    // The height stays at 468 for every width; only the right edge moves.
    EXPECT_EQ(after.bottom - after.top, 468);
    EXPECT_EQ(GetForegroundWindow(), other_) << "the board was activated";
    EXPECT_TRUE(IsAbove(other_, board_.Handle())) << "the board moved up in the stacking order";
  }

  // The width is asked of the window, not remembered.
  SetWindowPos(board_.Handle(), nullptr, 0, 0, 600, 468, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Reads back the 600 that SetWindowPos gave the window, even though this object set a different
  // width last.
  EXPECT_EQ(window.GetWindowWidth(), 600);
  StretchWindow(window);
  // Starting from 600, one stretch gives NarrowWidth.
  EXPECT_EQ(window.GetWindowWidth(), NarrowWidth);
}

TEST_F(WindowWidthAndBandTest, PinnedTheBoardStaysAboveAnActivatedWindowUnpinnedItDoesNot) {
  WindowWidthAndBandWin window(board_.Handle());
  // A real click first, so the board is placed and active as a user leaves it before the other
  // window takes focus.
  ClickOnBoard();
  ASSERT_EQ(GetForegroundWindow(), board_.Handle());
  const RECT placed = OuterOf(board_.Handle());
  Activate(other_);

  for (int pin = 0; pin < 2; ++pin) {  // the second pin changes nothing
    PinOnTop(window);
    PumpMessages();
    EXPECT_TRUE(GetWindowLongA(board_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsAbove(board_.Handle(), other_));
    EXPECT_EQ(GetForegroundWindow(), other_) << "pinning activated the board";
    EXPECT_TRUE(SameRect(placed, OuterOf(board_.Handle()))) << "pinning moved or resized the board";
  }
  Activate(other_);
  // Raises the other window to the top of the ordinary band; the pinned board must still lie above
  // it.
  SetWindowPos(other_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  PumpMessages();
  EXPECT_TRUE(IsAbove(board_.Handle(), other_)) << "an activated window came above the pinned board";

  // A width change keeps the board pinned.
  StretchWindow(window);
  PumpMessages();
  EXPECT_TRUE(GetWindowLongA(board_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(IsAbove(board_.Handle(), other_));
  StretchWindow(window);
  // The rectangle after the second stretch, against which each unpin is compared.
  const RECT wide = OuterOf(board_.Handle());

  for (int unpin = 0; unpin < 2; ++unpin) {  // unpinning an ordinary window changes nothing
    UnpinFromTop(window);
    PumpMessages();
    EXPECT_FALSE(GetWindowLongA(board_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetForegroundWindow(), other_) << "unpinning activated the board";
    EXPECT_TRUE(SameRect(wide, OuterOf(board_.Handle()))) << "unpinning moved or resized the board";
  }
  Activate(other_);
  SetWindowPos(other_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  PumpMessages();
  // Once unpinned, the board no longer sits above a raised window.
  EXPECT_TRUE(IsAbove(other_, board_.Handle())) << "the activated window stayed below the unpinned board";
}

}  // namespace
}  // namespace soundboard
