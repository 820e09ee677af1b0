#include "app/message_loop_win.h"

namespace soundboard {
namespace {

bool IsPressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Bit 30 of a key-down message: the key was already down, so this is the
// keyboard's auto-repeat. Only the first press of Esc acts: a user who holds
// Esc to cancel the open-file dialog closes the dialog with the first press,
// and the repeats that then reach the window must not close it too.
constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

bool IsCloseKey(const MSG& message, HWND mainWindow) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return false;
  if (message.lParam & kKeyWasDown) return false;
  if (IsPressed(VK_CONTROL) || IsPressed(VK_SHIFT) || IsPressed(VK_MENU)) return false;
  return message.hwnd == mainWindow || IsChild(mainWindow, message.hwnd);
}

}  // namespace

void RunMessageLoop(HWND mainWindow) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(mainWindow)) {
      if (IsCloseKey(message, mainWindow)) {
        SendMessageW(mainWindow, WM_CLOSE, 0, 0);
        continue;
      }
      if (IsDialogMessageW(mainWindow, &message)) continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace soundboard
