#include "app/whole_window_show_win.h"

namespace soundboard {
namespace {

// A memory DC with a bitmap of its own, compatible with a screen DC.
class Canvas {
 public:
  Canvas(HDC screen, int width, int height)
      : dc_(CreateCompatibleDC(screen)), bitmap_(CreateCompatibleBitmap(screen, width, height)),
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

void Paint(HWND window, HDC dc) {
  SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

// A control is painted into a piece of its own size, which starts out as
// what lies beneath it (a transparent label draws only its text), and the
// piece is copied onto the picture of the whole client area.
void PaintControl(HWND window, HWND control, HDC picture, HDC screen) {
  RECT outer, client;
  GetWindowRect(control, &outer);
  GetClientRect(control, &client);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  if (width <= 0 || height <= 0 || client.right != width || client.bottom != height) return;
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&outer), 2);
  const Canvas piece(screen, width, height);
  BitBlt(piece.Dc(), 0, 0, width, height, picture, outer.left, outer.top, SRCCOPY);
  Paint(control, piece.Dc());
  BitBlt(picture, outer.left, outer.top, width, height, piece.Dc(), 0, 0, SRCCOPY);
}

}  // namespace

void ShowPaintedWhole(HWND window, const std::vector<HWND>& paintOrder) {
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(window);
  {
    const Canvas picture(screen, client.right, client.bottom);
    Paint(window, picture.Dc());
    for (HWND control : paintOrder) {
      if (ShownWithin(control, window)) PaintControl(window, control, picture.Dc(), screen);
    }
    // Shown and activated, and nothing painted: what the system would paint
    // now, piece by piece, is already in the picture.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The frame and the client area, one right after the other.
    SendMessageA(window, WM_NCPAINT, 1, 0);
    BitBlt(screen, 0, 0, client.right, client.bottom, picture.Dc(), 0, 0, SRCCOPY);
  }
  ReleaseDC(window, screen);
  // What is on the screen now is what the window and its controls would paint;
  // controls left to themselves (with a border of their own) paint as usual.
  RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
  for (HWND control : paintOrder) {
    RECT outer, inner;
    GetWindowRect(control, &outer);
    GetClientRect(control, &inner);
    if (inner.right != outer.right - outer.left || inner.bottom != outer.bottom - outer.top) {
      RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    }
  }
  // The window's first ShowWindow, for what the system makes of it (on
  // Windows, a start minimised from a shortcut); shown already, it is
  // left as it is otherwise.
  ShowWindow(window, SW_SHOWNORMAL);
}

}  // namespace soundboard
