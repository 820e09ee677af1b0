#pragma once
// The skin in use: a private copy of the parsed image and the GDI objects
// made from it. One per process; replaced whole when a new image is accepted.

#include <windows.h>

#include "skinlib/skin_format.h"

namespace soundboard::skinlib {

// True once an image has been accepted.
bool ThemeActive();

// Parses the image and, when it is valid, makes it the skin in use. Nothing
// of data is kept. False leaves the skin in use (if any) as it was.
bool LoadTheme(const void* data, size_t size);


COLORREF Colour(SkinRole role);
const Skin& CurrentSkin();

// The window background: the tile as a pattern brush, or the face colour.
HBRUSH BackgroundBrush();

// Aligns the background brush in dc (a DC of window's client area) with the
// client area of window's top-level ancestor, so that backgrounds painted
// by a window, its children and their labels meet without seams.
void AlignBackground(HDC dc, HWND window);

// Fills rect of dc (a DC of window's client area) with the aligned background.
void PaintBackground(HDC dc, HWND window, const RECT& rect);

// Colour helpers.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB);
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace soundboard::skinlib
