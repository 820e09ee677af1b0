#include "app/window_subclass_win.h"

#include <unordered_map>

namespace soundboard {
namespace {

struct Subclass {
  WNDPROC original;
  MessageHandler handler;
  void* context;
  bool unicode;  // installed as a Unicode procedure: messages pass unconverted
};

// A window's messages arrive on the thread that made it, which is the thread
// that subclassed it: each thread keeps its own table.
thread_local std::unordered_map<HWND, Subclass> subclasses;

LRESULT CallOriginal(const Subclass& subclass, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return subclass.unicode ? CallWindowProcW(subclass.original, window, message, wParam, lParam)
                          : CallWindowProcA(subclass.original, window, message, wParam, lParam);
}

LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
  auto found = subclasses.find(window);
  if (found == subclasses.end()) {  // not reached: the entry lives until WM_NCDESTROY
    return unicode ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    const Subclass last = found->second;
    subclasses.erase(found);
    return CallOriginal(last, window, message, wParam, lParam);
  }
  const Subclass subclass = found->second;  // a copy: the handler may destroy the window
  LRESULT result = 0;
  if (subclass.handler(subclass.context, window, message, wParam, lParam, result)) return result;
  return CallOriginal(subclass, window, message, wParam, lParam);
}

LRESULT CALLBACK SubclassProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(window, message, wParam, lParam, true);
}

LRESULT CALLBACK SubclassProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(window, message, wParam, lParam, false);
}

}  // namespace

bool SubclassWindow(HWND window, MessageHandler handler, void* context) {
  if (!handler || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return false;
  auto [entry, added] = subclasses.try_emplace(window, Subclass{nullptr, handler, context, IsWindowUnicode(window) != 0});
  if (!added) return false;
  Subclass& subclass = entry->second;
  subclass.original = reinterpret_cast<WNDPROC>(
      subclass.unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProcW))
                       : SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProcA)));
  if (!subclass.original) {
    subclasses.erase(window);
    return false;
  }
  return true;
}

}  // namespace soundboard
