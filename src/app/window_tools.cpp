/*
 * Carries out the three window tools through the WindowWidthAndBand interface alone, so they act
 * on any window that implements it.
 */
#include "app/window_tools.h"

namespace soundboard {

int32_t StretchedWidth(int32_t currentWidth) { return currentWidth == NarrowWidth ? WideWidth : NarrowWidth; }

void StretchWindow(WindowWidthAndBand& window) { window.SetWindowWidth(StretchedWidth(window.GetWindowWidth())); }

void PinOnTop(WindowWidthAndBand& window) { window.SetAlwaysOnTop(true); }

void UnpinFromTop(WindowWidthAndBand& window) { window.SetAlwaysOnTop(false); }

}  // namespace soundboard
