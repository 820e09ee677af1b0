#pragma once
// The window tools: "拉伸窗口" switches the window between a narrow width
// without the music panel and a wide one with it; "置顶" and "取消置顶" put
// the window into the always-on-top band and take it out again.

#include <cstdint>

namespace soundboard {

// Outer widths of MainWindow, frame included.
inline constexpr int32_t StartWidth = 521;   // set once before the window is first shown
inline constexpr int32_t NarrowWidth = 522;  // the music panel (x >= 520) out of view
inline constexpr int32_t WideWidth = 725;    // the music panel in view

// The width that "拉伸窗口" sets, given the width the window has now: exactly
// NarrowWidth widens it, any other width narrows it. So the start width of
// 521 narrows to 522 at the first click, and the panel comes with the second.
int32_t StretchedWidth(int32_t currentWidth);

// The window as the tools see it: its outer width and whether it stands in
// the always-on-top band (window_width_and_band_win.h is the real one).
class WindowWidthAndBand {
 public:
  // The outer width, asked of the window anew at every call.
  virtual int32_t GetWindowWidth() const = 0;
  // Outer width set; outer height, left and top edges and stacking order
  // kept; the window is not activated.
  virtual void SetWindowWidth(int32_t width) = 0;
  // Into or out of the always-on-top band; no move, no resize, no activation.
  virtual void SetAlwaysOnTop(bool on) = 0;

 protected:
  ~WindowWidthAndBand() = default;
};

// Clicked handlers of 按钮17, 按钮_播放85 and 按钮_播放51.
void StretchWindow(WindowWidthAndBand& window);
void PinOnTop(WindowWidthAndBand& window);
void UnpinFromTop(WindowWidthAndBand& window);

}  // namespace soundboard
