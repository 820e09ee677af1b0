#pragma once
// Which windows the library skins and how it holds on to them: a WH_CBT hook
// on the attaching thread for windows created later, a walk over the windows
// that exist already, and a subclass (with the A or W procedure the window
// has) on every window of a known kind.

#include <windows.h>

#include <cstdint>

namespace soundboard::skinlib {

// What the library does for a window; a window may have several roles.
enum WindowRole : uint8_t {
  kRoleFrame = 1,       // a top-level window with a caption: caption, frame, caption buttons
  kRoleContainer = 2,   // draws its skinned push buttons and answers its children's colours
  kRoleBackground = 4,  // its client background is the skin's
  kRoleButton = 8,      // a push button turned owner-draw
  kRoleListBox = 16,    // edge and scroll bar
  kRoleTab = 32,        // a tab control painted whole
};

enum CaptionButton : int8_t { kNoCaptionButton = -1, kCloseButton, kMaximizeButton, kMinimizeButton };

struct WindowSkin {
  WNDPROC original;
  bool unicode;
  uint8_t roles;
  // Frame.
  bool active;
  int8_t hotButton;      // under the pointer
  int8_t trackedButton;  // pressed with the mouse and captured
  bool trackedInside;    // the pointer is still over the tracked button
  // Push button.
  bool hot;
  bool defaultButton;
};

WindowSkin* SkinOf(HWND hwnd);
LRESULT CallOriginal(const WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Starts skinning the calling thread's windows: pins the library in the
// process, hooks creation (once) and attaches to the windows that exist, then
// repaints them all. False (and no window attached) when the library cannot
// be pinned or the creation hook cannot be set.
bool AttachThread();

}  // namespace soundboard::skinlib
