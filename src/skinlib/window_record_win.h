#pragma once
// The library's record of a skinned window: the roles it plays, the state of
// its skinned parts, and its own procedure, which gets every message the
// skin does not answer. Made when the window is attached (window_skin_win),
// kept in the window table (window_table_win), read and updated by the
// painting of frames and controls.

#include <windows.h>

#include <cstdint>

#include "platform/subclassed_procedure_win.h"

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
  OriginalProcedure original;  // the window's own, A or W as the window is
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

}  // namespace soundboard::skinlib
