#pragma once
#include <windows.h>

namespace soundboard {

// Takes and dispatches the thread's messages until the quit message arrives.
// Esc pressed without Ctrl, Shift or Alt while the window or one of its
// controls has the focus closes the window (the first press only, not the
// keyboard's repeats of a held key); Tab moves between controls.
void RunMessageLoop(HWND mainWindow);

}  // namespace soundboard
