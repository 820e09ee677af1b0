#include "skinlib/window_skin_win.h"

#include "skinlib/control_skin_win.h"
#include "skinlib/frame_skin_win.h"
#include "skinlib/skin_theme_win.h"
#include "skinlib/window_table_win.h"

// The one owner of the skinned windows' lifetime: the creation hook, the
// window table's entries, attaching, letting go at the window's end, and the
// pin that keeps the library loaded. Painting lives elsewhere (frame_skin_win,
// control_skin_win); they only see a window's WindowSkin (window_record_win).
//
// What always holds:
// - A window runs SkinnedWindowProc only if the window table
//   (window_table_win) finds its WindowSkin: the entry is made (and checked)
//   before the procedure is replaced, and goes at WM_NCDESTROY, never
//   earlier. The table is the one record of a skinned window: a window
//   property would be a second copy of it, and under Wine setting one is a
//   round trip to the server for every window (at the board's start, 254 of
//   the skin's 595 requests).
// - A window's own procedure is kept in its WindowSkin and gets every message
//   the skin does not answer; a window whose entry or subclass cannot be made
//   keeps its own procedure, unskinned.
// - Once any window is attached the module is pinned: a procedure of the
//   library may sit anywhere in a window's chain (the host may subclass the
//   window again), so the library is never unloaded under it. Nothing is
//   ever detached early; nothing runs in DllMain.
// - The hook covers the thread that attached; windows of other threads are
//   never attached.

namespace soundboard::skinlib {
namespace {

HHOOK g_hook = nullptr;

LRESULT CALLBACK SkinnedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class name without the version prefix an activation context may give it.
void ClassNameOf(HWND hwnd, wchar_t* name, int size) {
  name[0] = 0;
  GetClassNameW(hwnd, name, size);
  for (wchar_t* p = name; *p; ++p) {
    if (*p == L'!') {
      lstrcpyW(name, p + 1);
      break;
    }
  }
}

bool IsClass(const wchar_t* name, const wchar_t* known) { return lstrcmpiW(name, known) == 0; }

bool HasFaceBackground(HWND hwnd) {
  const ULONG_PTR brush = GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND);
  return brush == COLOR_BTNFACE + 1 || brush == reinterpret_cast<ULONG_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

bool IsPushButton(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The roles of a window of a known kind; 0 for every other window.
uint8_t RolesOf(HWND hwnd, DWORD style, HWND parent) {
  wchar_t name[96];
  ClassNameOf(hwnd, name, 96);
  const bool dialog = IsClass(name, L"#32770");
  if (!(style & WS_CHILD)) {
    uint8_t roles = 0;
    if ((style & WS_CAPTION) == WS_CAPTION) roles |= kRoleFrame;
    if (dialog || (roles && HasFaceBackground(hwnd))) roles |= kRoleContainer | kRoleBackground;
    return roles;
  }
  if (dialog) return kRoleContainer | kRoleBackground;
  if (IsClass(name, L"SysTabControl32")) return kRoleTab | kRoleContainer;
  if (IsClass(name, L"ListBox")) return (style & WS_VSCROLL) ? kRoleListBox : 0;
  if (IsClass(name, L"Button") && IsPushButton(style)) {
    const WindowSkin* container = parent ? FindWindowSkin(parent) : nullptr;
    if (container && (container->roles & kRoleContainer)) return kRoleButton;
  }
  return 0;
}

void Attach(HWND hwnd, DWORD style, HWND parent) {
  if (FindWindowSkin(hwnd)) return;  // attached already
  const uint8_t roles = RolesOf(hwnd, style, parent);
  if (!roles) return;
  auto* skin = static_cast<WindowSkin*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(WindowSkin)));
  if (!skin) return;
  skin->roles = roles;
  skin->active = (roles & kRoleFrame) && GetActiveWindow() == hwnd;
  skin->hotButton = skin->trackedButton = kNoCaptionButton;
  skin->defaultButton = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // The entry first: the skinned procedure finds the window's own procedure
  // only through it. A window without one keeps its own procedure.
  if (!AddWindowSkin(hwnd, skin)) {
    HeapFree(GetProcessHeap(), 0, skin);
    return;
  }
  if (!ReplaceProcedure(hwnd, SkinnedWindowProc, skin->original)) {
    RemoveWindowSkin(hwnd);
    HeapFree(GetProcessHeap(), 0, skin);
    return;
  }
  if (roles & kRoleButton) TurnOwnerDrawOnceShown(hwnd);
  if (roles & kRoleFrame) PrepareFrame(hwnd);
}

BOOL CALLBACK AttachChild(HWND hwnd, LPARAM) {
  Attach(hwnd, GetWindowLongW(hwnd, GWL_STYLE), GetParent(hwnd));
  return TRUE;
}

BOOL CALLBACK AttachTopLevel(HWND hwnd, LPARAM) {
  Attach(hwnd, GetWindowLongW(hwnd, GWL_STYLE), nullptr);
  EnumChildWindows(hwnd, AttachChild, 0);  // parents come before their children
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    Attach(reinterpret_cast<HWND>(wParam), create->style, create->hwndParent);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// The skin's answer to a message of one of its windows, role by role; false
// leaves the message to the window's own procedure.
bool AnswerSkinned(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!skin.roles || !ThemeActive()) return false;
  if ((skin.roles & kRoleFrame) && HandleFrameMessage(skin, hwnd, message, wParam, lParam, result)) return true;
  if ((skin.roles & kRoleButton) && HandleButtonMessage(skin, hwnd, message, wParam, lParam, result)) return true;
  if ((skin.roles & kRoleListBox) && HandleListBoxMessage(skin, hwnd, message, wParam, lParam, result)) return true;
  if ((skin.roles & kRoleTab) && HandleTabMessage(skin, hwnd, message, wParam, lParam, result)) return true;
  return (skin.roles & kRoleContainer) && HandleContainerMessage(skin, hwnd, message, wParam, lParam, result);
}

void Forget(HWND hwnd, WindowSkin* skin) {
  RemoveWindowSkin(hwnd);
  HeapFree(GetProcessHeap(), 0, skin);
}

LRESULT CALLBACK SkinnedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchSubclassed(FindWindowSkin(hwnd), hwnd, message, wParam, lParam, AnswerSkinned, Forget);
}

}  // namespace

bool AttachThread() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&SkinnedWindowProc), &module)) {
    return false;
  }
  if (!g_hook) {
    g_hook = SetWindowsHookExW(WH_CBT, OnCbt, module, GetCurrentThreadId());
    if (!g_hook) return false;
  }
  EnumThreadWindows(GetCurrentThreadId(), AttachTopLevel, 0);
  return true;
}

}  // namespace soundboard::skinlib
