/*
 * Subclasses windows with a handler and context: each window's record sits in this thread's table
 * under its handle, where the shared procedure finds it on each message, and is erased at
 * WM_NCDESTROY.
 */
#include "platform/window_subclass_win.h"

#include <unordered_map>

#include "platform/subclassed_procedure_win.h"

namespace soundboard {
namespace {

struct Subclass {
  OriginalProcedure original;
  MessageHandler handler;
  void* context;
};

// A window's messages arrive on the thread that made it, which is the thread
// that subclassed it: each thread keeps its own table.
thread_local std::unordered_map<HWND, Subclass> subclasses;

bool Handle(Subclass& subclass, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return subclass.handler(subclass.context, window, message, wParam, lParam, result);
}

void Forget(HWND window, Subclass*) { subclasses.erase(window); }

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = subclasses.find(window);
  Subclass* subclass = found == subclasses.end() ? nullptr : &found->second;
  return DispatchSubclassed(subclass, window, message, wParam, lParam, Handle, Forget);
}

}  // namespace

bool SubclassWindow(HWND window, MessageHandler handler, void* context) {
  // Only the thread that made the window may subclass it, because the table is per thread.
  if (!handler || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return false;
  auto [entry, added] = subclasses.try_emplace(window, Subclass{{}, handler, context});
  // A window already subclassed gives false, and its first handler stays in place.
  if (!added) return false;
  if (!ReplaceProcedure(window, SubclassProc, entry->second.original)) {
    // When the procedure cannot be replaced, the entry goes, so the table names only subclassed
    // windows.
    subclasses.erase(entry);
    return false;
  }
  return true;
}

}  // namespace soundboard
