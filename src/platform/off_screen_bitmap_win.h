#pragma once
// The off-screen bitmap that the program and its skinning library paint
// into before one copy puts the picture on the screen. Header only and free
// of the C++ runtime: the skinning library is a DLL without one.

#include <windows.h>

namespace soundboard {

// A 32-bit top-down bitmap of its own memory. Unlike a bitmap compatible
// with a display DC, making and selecting it asks nothing of the display
// (under Wine each such bitmap costs trips to the server, and a picture is
// made for every control the program shows and every frame the skin
// paints). At least 1 x 1. pixels, when given, receives the bitmap's
// memory: rows from the top, one DWORD (0x00RRGGBB) a pixel.
inline HBITMAP CreateOffScreenBitmap(int width, int height, DWORD** pixels = nullptr) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width > 0 ? width : 1;
  info.bmiHeader.biHeight = -(height > 0 ? height : 1);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels) *pixels = static_cast<DWORD*>(bits);
  return bitmap;
}

}  // namespace soundboard
