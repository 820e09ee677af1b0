#pragma once
// Which windows the library skins and how it holds on to them: a WH_CBT hook
// on the attaching thread for windows created later, a walk over the windows
// that exist already, and a subclass (with the A or W procedure the window
// has) on every window of a known kind.

#include <windows.h>

namespace soundboard::skinlib {

// Starts skinning the calling thread's windows: pins the library in the
// process, hooks creation (once) and attaches to the windows that exist, then
// repaints them all. False (and no window attached) when the library cannot
// be pinned or the creation hook cannot be set.
bool AttachThread();

}  // namespace soundboard::skinlib
