#pragma once
// The skinned windows of the process, found by their handle in the library's
// own memory. A window property would do the same, but under Wine every
// property read is a round trip to the server, and the skinned procedure looks
// its window up for every message.
//
// Safe to use from several threads (each attached thread's windows are in the
// one table); the entries are owned by the caller.

#include <windows.h>

#include "skinlib/window_record_win.h"

namespace soundboard::skinlib {

// nullptr when hwnd is not in the table.
WindowSkin* FindWindowSkin(HWND hwnd);
// False (nothing added) when hwnd is in the table already or memory runs out.
bool AddWindowSkin(HWND hwnd, WindowSkin* skin);
void RemoveWindowSkin(HWND hwnd);
// Calls visit for every window in the table, in no particular order. visit
// must not add or remove windows.
void ForEachWindowSkin(void (*visit)(HWND hwnd, WindowSkin& skin, void* context), void* context);

}  // namespace soundboard::skinlib
