#pragma once
// WindowFrame over a real top-level window.

#include <windows.h>

#include "app/window_tools.h"

namespace soundboard {

class WindowFrameWin final : public WindowFrame {
 public:
  explicit WindowFrameWin(HWND window) : window_(window) {}

  int32_t GetWindowWidth() const override;
  void SetWindowWidth(int32_t width) override;
  void SetAlwaysOnTop(bool on) override;

 private:
  HWND window_;
};

}  // namespace soundboard
