#pragma once
// Shows a window that is complete in its first picture on the screen.
//
// Under Wine, a window's painting reaches the screen whenever the thread
// waits for messages, at every EndPaint, and during any stretch of drawing
// that has gone on for 50 ms: a window whose controls paint one WM_PAINT
// after another shows up piece by piece, with black where nothing is painted
// yet. Here the whole window (its frame through WM_PRINT, its client area and
// its controls) is painted into a bitmap while it is still hidden; the window
// is then shown without being painted, and the bitmap put on the screen in
// one copy.

#include <windows.h>

#include <vector>

namespace soundboard {

// Shows window in its normal state and activates it. paintOrder: its
// controls, each after its parent and after the siblings it lies above; the
// hidden ones are skipped. Controls with a border of their own (a non-client
// area) are left to paint themselves afterwards, as usual.
void ShowPaintedWhole(HWND window, const std::vector<HWND>& paintOrder);

}  // namespace soundboard
