#pragma once
// The GDI pieces that the painting of frames and controls shares: rectangle
// sizes, the plain colours, an object selected into a device context for a
// scope, an off-screen buffer, and the buffered paint of a window's
// non-client area. No paint path selects or restores objects by hand.

#include <windows.h>

#include "platform/off_screen_bitmap_win.h"

namespace soundboard::skinlib {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

// object selected into dc from construction to the end of the scope, the
// object before it selected again then.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// An off-screen bitmap the size of a rectangle: drawing happens there and
// reaches the screen in one copy, so nothing flickers.
class GdiBuffer {
 public:
  GdiBuffer(HDC target, int width, int height)
      : dc_{CreateCompatibleDC(target)}, bitmap_{CreateOffScreenBitmap(width, height)},
        selected_(dc_.dc, bitmap_.bitmap), width_(width), height_(height) {}
  ~GdiBuffer() = default;  // the bitmap is deselected (selected_) before it goes
  GdiBuffer(const GdiBuffer&) = delete;
  GdiBuffer& operator=(const GdiBuffer&) = delete;

  HDC Dc() const { return dc_.dc; }
  void CopyTo(HDC target, int x, int y) const { BitBlt(target, x, y, width_, height_, dc_.dc, 0, 0, SRCCOPY); }

 private:
  struct MemoryDc {
    HDC dc;
    ~MemoryDc() { DeleteDC(dc); }
  };
  struct Bitmap {
    HBITMAP bitmap;
    ~Bitmap() { DeleteObject(bitmap); }
  };
  // Destroyed in reverse: the bitmap deselected, then deleted, then the DC.
  MemoryDc dc_;
  Bitmap bitmap_;
  SelectedObject selected_;
  int width_;
  int height_;
};

// The whole window area of hwnd (width x height) painted off-screen through
// Dc() and copied to the window in one piece at the end of the scope, the
// client area (in window coordinates) left as it is.
class NonClientPaint {
 public:
  NonClientPaint(HWND hwnd, int width, int height, const RECT& client)
      : windowDc_{hwnd, GetWindowDC(hwnd)}, buffer_(windowDc_.dc, width, height), client_(client) {}
  ~NonClientPaint() {
    ExcludeClipRect(windowDc_.dc, client_.left, client_.top, client_.right, client_.bottom);
    buffer_.CopyTo(windowDc_.dc, 0, 0);
  }
  NonClientPaint(const NonClientPaint&) = delete;
  NonClientPaint& operator=(const NonClientPaint&) = delete;

  HDC Dc() const { return buffer_.Dc(); }

 private:
  struct WindowDc {
    HWND hwnd;
    HDC dc;
    ~WindowDc() { ReleaseDC(hwnd, dc); }
  };
  WindowDc windowDc_;  // released after the buffer is gone
  GdiBuffer buffer_;
  RECT client_;
};

}  // namespace soundboard::skinlib
