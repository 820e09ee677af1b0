#pragma once
// What every subclass of a window does, for the program (window_subclass_win.h)
// and its skinning library alike: the window's own procedure replaced by the
// subclass's and kept in the subclass's record of the window, messages passed
// on to it as it takes them, and the record let go at the window's last
// message. Where the record is kept is the user's: each finds it without a
// window property (under Wine every property read is a round trip to the
// server). Header only and free of the C++ runtime: the skinning library is
// a DLL without one.

#include <windows.h>

namespace soundboard {

// A subclassed window's own procedure, as the subclass found it.
struct OriginalProcedure {
  WNDPROC procedure;
  bool unicode;  // replaced as a Unicode procedure: messages pass unconverted
};

// Puts subclass in place of window's procedure, as a Unicode procedure on a
// Unicode window and an ANSI one on any other, so that text reaches it, and
// the procedure it replaced, as the window had it. False (nothing changed)
// when the procedure cannot be replaced.
inline bool ReplaceProcedure(HWND window, WNDPROC subclass, OriginalProcedure& original) {
  original.unicode = IsWindowUnicode(window) != 0;
  const auto replacement = reinterpret_cast<LONG_PTR>(subclass);
  original.procedure = reinterpret_cast<WNDPROC>(original.unicode
                                                     ? SetWindowLongPtrW(window, GWLP_WNDPROC, replacement)
                                                     : SetWindowLongPtrA(window, GWLP_WNDPROC, replacement));
  return original.procedure != nullptr;
}

inline LRESULT CallOriginal(const OriginalProcedure& original, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  return original.unicode ? CallWindowProcW(original.procedure, window, message, wParam, lParam)
                          : CallWindowProcA(original.procedure, window, message, wParam, lParam);
}

// One message of a subclassed window, for the subclass's procedure: record
// is the window's (a Record with its OriginalProcedure in `original`), found
// by the subclass. handle answers the message (true, with result set) or
// leaves it to the window's own procedure (false). At WM_NCDESTROY, the
// window's last message, forget lets the record go before the window's own
// procedure gets the message: nothing of the subclass outlives the window.
template <typename Record>
LRESULT DispatchSubclassed(Record* record, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           bool (*handle)(Record& record, HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam, LRESULT& result),
                           void (*forget)(HWND window, Record* record)) {
  if (!record) {  // not reached: the record lives until WM_NCDESTROY
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                   : DefWindowProcA(window, message, wParam, lParam);
  }
  // A copy: handling the message may end the window, and its record with it.
  const OriginalProcedure original = record->original;
  if (message == WM_NCDESTROY) {
    forget(window, record);
    return CallOriginal(original, window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (handle(*record, window, message, wParam, lParam, result)) return result;
  return CallOriginal(original, window, message, wParam, lParam);
}

}  // namespace soundboard
