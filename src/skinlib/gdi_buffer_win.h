#pragma once
// An off-screen bitmap the size of a rectangle: drawing happens there and
// reaches the screen in one copy, so nothing flickers.

#include <windows.h>

namespace soundboard::skinlib {

class GdiBuffer {
 public:
  GdiBuffer(HDC target, int width, int height)
      : dc_(CreateCompatibleDC(target)), bitmap_(CreateCompatibleBitmap(target, width, height)),
        width_(width), height_(height) {
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~GdiBuffer() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  GdiBuffer(const GdiBuffer&) = delete;
  GdiBuffer& operator=(const GdiBuffer&) = delete;

  HDC Dc() const { return dc_; }
  void CopyTo(HDC target, int x, int y) const { BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  int width_;
  int height_;
};

}  // namespace soundboard::skinlib
