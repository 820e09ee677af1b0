#include "app/window_tools.h"

namespace soundboard {

int32_t StretchedWidth(int32_t currentWidth) { return currentWidth == NarrowWidth ? WideWidth : NarrowWidth; }

void StretchWindow(WindowFrame& window) { window.SetWindowWidth(StretchedWidth(window.GetWindowWidth())); }

void PinOnTop(WindowFrame& window) { window.SetAlwaysOnTop(true); }

void UnpinFromTop(WindowFrame& window) { window.SetAlwaysOnTop(false); }

}  // namespace soundboard
