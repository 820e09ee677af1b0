/*
 * Implements the tools' window interface with GetWindowRect and SetWindowPos on the one window
 * handle it holds.
 */
#include "app/window_width_and_band_win.h"

namespace soundboard {

int32_t WindowWidthAndBandWin::GetWindowWidth() const {
  RECT outer = {};
  GetWindowRect(window_, &outer);
  return outer.right - outer.left;
}

void WindowWidthAndBandWin::SetWindowWidth(int32_t width) {
  RECT outer = {};
  GetWindowRect(window_, &outer);
  // The height is read anew and passed back unchanged; with SWP_NOMOVE the left edge stays and
  // only the right edge moves.
  SetWindowPos(window_, nullptr, 0, 0, width, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowWidthAndBandWin::SetAlwaysOnTop(bool on) {
  SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace soundboard
