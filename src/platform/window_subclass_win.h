#pragma once
// Gives a window's messages to a handler before the window's own procedure,
// as the common controls' SetWindowSubclass does, but finds the handler
// without reading a window property: under Wine every property read is a
// round trip to the server, and a subclassed parent gets a message for every
// child created and every child painted, several reads each with
// SetWindowSubclass. The subclass goes with the window
// (subclassed_procedure_win.h, which the skinning library's subclass shares).

#include <windows.h>

namespace soundboard {

// Answers the message (true, with result set) or leaves it to the window's
// own procedure (false). It may also act on a message and still leave it.
using MessageHandler = bool (*)(void* context, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);

// Subclasses a window of the calling thread, once. False, with nothing
// changed, for a window of another thread, one subclassed here already, or
// one whose procedure cannot be replaced.
bool SubclassWindow(HWND window, MessageHandler handler, void* context);

}  // namespace soundboard
