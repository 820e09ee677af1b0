/*
 * Declares the WindowWidthAndBand that acts on one real window through its handle, kept as given
 * and asked anew at every call.
 */
#pragma once
// WindowWidthAndBand over a real top-level window.

#include <windows.h>

#include "app/window_tools.h"

namespace soundboard {

class WindowWidthAndBandWin final : public WindowWidthAndBand {
 public:
  explicit WindowWidthAndBandWin(HWND window) : window_(window) {}

  int32_t GetWindowWidth() const override;
  void SetWindowWidth(int32_t width) override;
  void SetAlwaysOnTop(bool on) override;

 private:
  HWND window_;
};

}  // namespace soundboard
