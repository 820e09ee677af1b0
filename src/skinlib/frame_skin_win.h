#pragma once
// The caption and frame of skinned top-level windows, and their caption
// buttons, which the library hit-tests and tracks itself: the system's own
// tracking would draw its classic buttons.

#include <windows.h>

#include "skinlib/window_record_win.h"

namespace soundboard::skinlib {

// Asks the desktop compositor (where there is one) to leave the frame to us.
void PrepareFrame(HWND hwnd);

// True when it answered the message (result holds the answer).
bool HandleFrameMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace soundboard::skinlib
