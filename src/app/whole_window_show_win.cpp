#include "app/whole_window_show_win.h"

#include "platform/off_screen_bitmap_win.h"

namespace soundboard {
namespace {

// A memory DC with an off-screen bitmap of its own.
class Canvas {
 public:
  Canvas(int width, int height)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateOffScreenBitmap(width, height)),
        previous_(SelectObject(dc_, bitmap_)) {}
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

bool HasWindowStyle(HWND window, DWORD style) { return (GetWindowLongA(window, GWL_STYLE) & style) == style; }

// Visible unless it or one of its parents up to (not including) top is hidden.
bool ShownWithin(HWND control, HWND top) {
  for (HWND w = control; w && w != top; w = GetParent(w)) {
    if (!HasWindowStyle(w, WS_VISIBLE)) return false;
  }
  return true;
}

// A control with a border of its own (a non-client area) paints itself.
bool HasOwnFrame(HWND control) {
  RECT outer, client;
  GetWindowRect(control, &outer);
  GetClientRect(control, &client);
  return client.right != outer.right - outer.left || client.bottom != outer.bottom - outer.top;
}

void Paint(HWND window, HDC dc) {
  SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

// A control is painted into a piece of its own size, which starts out as
// what lies beneath it (a transparent label draws only its text), and the
// piece is copied onto the picture of the whole client area. A control
// wholly outside the client area (the music panel of the narrow window) is
// not painted: nothing of it would be seen.
void PaintControl(HWND window, HWND control, HDC picture, const RECT& client) {
  RECT outer, seen;
  GetWindowRect(control, &outer);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&outer), 2);
  if (!IntersectRect(&seen, &outer, &client) || HasOwnFrame(control)) return;
  const Canvas piece(width, height);
  BitBlt(piece.Dc(), 0, 0, width, height, picture, outer.left, outer.top, SRCCOPY);
  Paint(control, piece.Dc());
  BitBlt(picture, outer.left, outer.top, width, height, piece.Dc(), 0, 0, SRCCOPY);
}

}  // namespace

void ShowPaintedWhole(HWND window, const std::vector<HWND>& paintOrder) {
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT clientOrigin = {0, 0};
  ClientToScreen(window, &clientOrigin);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  {
    const Canvas whole(width, height);
    const Canvas picture(client.right, client.bottom);
    Paint(window, picture.Dc());
    for (HWND control : paintOrder) {
      if (ShownWithin(control, window)) PaintControl(window, control, picture.Dc(), client);
    }
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(whole.Dc()), PRF_NONCLIENT);  // the frame
    BitBlt(whole.Dc(), clientOrigin.x - outer.left, clientOrigin.y - outer.top, client.right, client.bottom,
           picture.Dc(), 0, 0, SRCCOPY);
    // Shown, and nothing painted: what the system would paint now, piece by
    // piece, is already in the picture, and goes on the screen in one copy,
    // which nothing that reaches the screen in between can split.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    HDC windowDc = GetWindowDC(window);
    BitBlt(windowDc, 0, 0, width, height, whole.Dc(), 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
  }
  // The frame once more as the window paints it (a window that draws its
  // frame only on WM_NCPAINT, not for WM_PRINT), and the controls left to
  // themselves (with a border of their own) as usual.
  SendMessageA(window, WM_NCPAINT, 1, 0);
  RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
  for (HWND control : paintOrder) {
    if (HasOwnFrame(control)) RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  }
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);  // activated
  // The window's first ShowWindow, for what the system makes of it (on
  // Windows, a start minimised from a shortcut); shown already, it is
  // left as it is otherwise.
  ShowWindow(window, SW_SHOWNORMAL);
}

}  // namespace soundboard
