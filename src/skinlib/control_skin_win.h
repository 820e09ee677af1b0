#pragma once
// The skinned controls: push buttons (owner-draw, drawn by their parent), the
// list box's edge and scroll bar, the tab control, and the parents that draw
// their buttons and give their children the skin's background.
//
// Each Handle* function returns true when it answered the message (result
// holds the answer), false when the message goes on to the window's own
// procedure.

#include <windows.h>

#include "skinlib/window_skin_win.h"

namespace soundboard::skinlib {

void TurnOwnerDraw(HWND button);

bool HandleButtonMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleListBoxMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleTabMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleContainerMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result);

}  // namespace soundboard::skinlib
