#pragma once
// Windows for the skinning library's tests: a top-level window with a
// caption, a push button, a label with its own text colour, a list box with
// a scroll bar and blue text, and a tab control holding a button; and ways to
// read back what the screen shows.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "skinlib/skin_format.h"

namespace soundboard {

struct TestWindow {
  HWND frame;
  HWND button;
  HWND label;
  HWND list;
  HWND tab;
  HWND tabButton;
};

// Created visible; unicode picks the W or the A window procedure.
TestWindow CreateTestWindow(int x, int y, bool unicode);

// SkinH_AttachRes, bound as the program binds it.
using AttachRes = int(__stdcall*)(const unsigned char*, unsigned, const char*, int, int, int);
AttachRes BindSkinLibrary();

std::vector<uint8_t> ReadSkinImage(int number);

void PumpMessages(int rounds = 10);

// Clicks (BN_CLICKED) that the test windows' buttons have reported so far.
int ButtonClicks();

// Pumps messages until condition holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// The colour at (x, y) of the window, counted from its outer top-left corner.
COLORREF PixelOf(HWND hwnd, int x, int y);

// Where things lie, in coordinates of PixelOf.
POINT CaptionPoint(HWND frame);
POINT FramePoint(HWND frame);
POINT ButtonFacePoint(HWND button);  // in the lower part of the face, off the text
POINT LabelBackgroundPoint(HWND label);  // right of its short text
POINT EdgePoint(HWND list);

bool Near(COLORREF colour, SkinColour expected, int tolerance = 12);
bool Near(COLORREF colour, COLORREF expected, int tolerance = 12);
std::string Describe(COLORREF colour);

}  // namespace soundboard
