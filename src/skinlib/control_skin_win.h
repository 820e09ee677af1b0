#pragma once
// The skinned controls: push buttons (owner-draw, drawn by their parent), the
// list box's edge and scroll bar, the tab control, and the parents that draw
// their buttons and give their children the skin's background.
//
// Each Handle* function returns true when it answered the message (result
// holds the answer), false when the message goes on to the window's own
// procedure.

#include <windows.h>

#include "skinlib/window_record_win.h"

namespace soundboard::skinlib {

// A skinned push button is drawn by its parent (owner-draw) from the moment
// it can be seen: a hidden one keeps its own style until it is shown, which
// spares the window system a style change for buttons that are never shown.
void TurnOwnerDrawOnceShown(HWND button);

bool HandleButtonMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleListBoxMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleTabMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleContainerMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result);

}  // namespace soundboard::skinlib
