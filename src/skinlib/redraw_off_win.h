#pragma once
// A skinned window's message handed on with the window's redraw switched off,
// for messages on which the default window procedure paints the window's
// non-client area in the system's look (with a visual style: its own
// caption, caption buttons and frame, or its scroll bars under the pointer).
// The default procedure of WM_SETREDRAW takes WS_VISIBLE from the window, and
// what is painted through a DC of a window that is not visible reaches no
// screen; the skin paints its own look afterwards where it changed.
//
// Only for a visible window (WM_SETREDRAW would show a hidden one), and never
// for a message that may run a modal loop (moving, the window menu, dragging
// a scroll box): the window would stay unpainted for as long as it runs.

#include <windows.h>

#include "platform/subclassed_procedure_win.h"

namespace soundboard::skinlib {

inline LRESULT CallWithRedrawOff(OriginalProcedure original, HWND hwnd, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  if (!IsWindowVisible(hwnd)) return CallOriginal(original, hwnd, message, wParam, lParam);
  // Under Wine, switching redraw off also validates the window and its
  // children: painting that is due is done first rather than lost.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  DefWindowProcW(hwnd, WM_SETREDRAW, FALSE, 0);
  const LRESULT result = CallOriginal(original, hwnd, message, wParam, lParam);
  if (IsWindow(hwnd)) DefWindowProcW(hwnd, WM_SETREDRAW, TRUE, 0);
  return result;
}

}  // namespace soundboard::skinlib
