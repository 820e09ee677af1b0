/*
 * Holds the one skin in use and its background brush as file-level state, and supplies the colour
 * and fill helpers that painting uses. LoadTheme replaces the skin and the brush together.
 * AlignBackground and PaintBackground place the brush's tile relative to the top-level window.
 * Mix, FillSolid and FrameSolid draw with colours only.
 */
#include "skinlib/skin_theme_win.h"

#include "platform/off_screen_bitmap_win.h"

namespace soundboard::skinlib {
namespace {

// Plain static storage: the library has no constructors to run.
Skin g_incoming;
Skin g_skin;
bool g_active = false;
HBRUSH g_background = nullptr;

COLORREF ToColorRef(SkinColour c) { return RGB(c.r, c.g, c.b); }

// When there is no tile or a GDI call fails, it falls back to a solid brush of the face colour.
HBRUSH MakeBackgroundBrush(const Skin& skin) {
  const SkinTexture& tile = skin.background;
  if (tile.width == 0) return CreateSolidBrush(ToColorRef(skin.colours[kWindowFace]));
  DWORD* pixel = nullptr;
  HBITMAP bitmap = CreateOffScreenBitmap(tile.width, tile.height, &pixel);
  if (!bitmap) return CreateSolidBrush(ToColorRef(skin.colours[kWindowFace]));
  for (unsigned y = 0; y < tile.height; ++y) {
    for (unsigned x = 0; x < tile.width; ++x) {
      const SkinColour c = tile.At(x, y);
      *pixel++ = DWORD(c.r) << 16 | DWORD(c.g) << 8 | c.b;
    }
  }
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);  // the brush keeps its own copy
  return brush ? brush : CreateSolidBrush(ToColorRef(skin.colours[kWindowFace]));
}

}  // namespace

bool ThemeActive() { return g_active; }

bool LoadTheme(const void* data, size_t size) {
  // ParseSkin zeroes g_incoming on rejection, so g_skin changes only after an image is valid.
  if (!ParseSkin(static_cast<const uint8_t*>(data), size, g_incoming)) return false;
  g_skin = g_incoming;
  HBRUSH old = g_background;
  g_background = MakeBackgroundBrush(g_skin);
  // The new brush exists before the old one is deleted.
  if (old) DeleteObject(old);
  g_active = true;
  return true;
}

COLORREF Colour(SkinRole role) { return ToColorRef(g_skin.colours[role]); }
const Skin& CurrentSkin() { return g_skin; }
HBRUSH BackgroundBrush() { return g_background; }

void AlignBackground(HDC dc, HWND window) {
  POINT origin = {0, 0};
  MapWindowPoints(window, GetAncestor(window, GA_ROOT), &origin, 1);
  const int w = g_skin.background.width ? g_skin.background.width : 1;
  const int h = g_skin.background.height ? g_skin.background.height : 1;
  // Folds the offset into 0..w-1. Example: a window at root x = 70 with a 64-wide tile gives
  // ((-70)%64+64)%64 = 58, so tile column 0 lands at root x = 128. A zero side counts as 1, which
  // avoids division by zero.
  SetBrushOrgEx(dc, ((-origin.x) % w + w) % w, ((-origin.y) % h + h) % h, nullptr);
}

void PaintBackground(HDC dc, HWND window, const RECT& rect) {
  POINT previous;
  GetBrushOrgEx(dc, &previous);
  AlignBackground(dc, window);
  FillRect(dc, &rect, g_background);
  SetBrushOrgEx(dc, previous.x, previous.y, nullptr);
}

COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) {
  auto channel = [&](int shift) {
    const int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    // Integer step from a toward b. For example, red 200 mixed 50% with 0 gives 200 +
    // (-200*50/100) = 100.
    return (x + (y - x) * percentOfB / 100) & 0xFF;
  };
  return RGB(channel(0), channel(8), channel(16));
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  const COLORREF previous = SetBkColor(dc, colour);
  // ETO_OPAQUE with no text fills rect with the background colour, so no brush is needed.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
  // Four one-pixel strips inside rect; the corners are drawn twice.
  const RECT sides[4] = {{rect.left, rect.top, rect.right, rect.top + 1},
                         {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                         {rect.left, rect.top, rect.left + 1, rect.bottom},
                         {rect.right - 1, rect.top, rect.right, rect.bottom}};
  for (const RECT& side : sides) FillSolid(dc, side, colour);
}

}  // namespace soundboard::skinlib
