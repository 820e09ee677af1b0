// SkinH_EL.dll skins a window that existed before the call and one created
// after it (the one with the A, the other with the W procedure), and keeps
// doing so after the caller has freed and overwritten the image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "skin_test_windows.h"

namespace soundboard {
namespace {

// Attaches skin 10 once per process and lets every test share that single attach through State().
// Attached holds a window made before the call, one made after it, the call's result and the
// parsed skin. Whichever test runs first builds it, so test order does not matter. The attached
// image is a malloc'd copy that is overwritten and freed straight after the call. Tests then
// sample pixels against the parsed skin's colours, and drive button messages and WM_PRINT.
struct Attached {
  TestWindow before;
  TestWindow after;
  int result = 0;
  Skin skin;
};

// One attach for the whole run: the library skins the thread once.
Attached& State() {
  // Initialised once on first call; made with new and never deleted, so the windows and skin stay
  // valid for every test in the run.
  static Attached* state = [] {
    auto* s = new Attached();
    // Created and pumped before the call, so this window can only be skinned by the library's walk
    // over existing windows.
    s->before = CreateTestWindow(20, 20, false);
    PumpMessages();
    const std::vector<uint8_t> image = ReadSkinImage(10);
    ParseSkin(image.data(), image.size(), s->skin);
    // result stays 0 when the library does not bind or the image is empty, and every test
    // asserting on it then fails.
    if (AttachRes attach = BindSkinLibrary(); attach && !image.empty()) {
      auto* copy = static_cast<unsigned char*>(std::malloc(image.size()));
      std::memcpy(copy, image.data(), image.size());
      s->result = attach(copy, unsigned(image.size()), "", 0, 0, 0);
      // With the copy filled with 0xAA and freed, later repaints come out in the skin only if the
      // library keeps the image's data itself.
      std::memset(copy, 0xAA, image.size());  // the caller's memory is its own again
      std::free(copy);
    }
    // Placed at x 440, beside the first window; created after the call, so the creation hook must
    // skin it.
    s->after = CreateTestWindow(440, 20, true);
    PumpMessages();
    return s;
  }();
  return *state;
}

struct Probe {
  const char* what;
  HWND window;
  POINT point;
  SkinColour expected;
  int tolerance;
};

std::vector<Probe> ProbesOf(const TestWindow& t, const Skin& skin) {
  // Read at each call, so the expected caption colour follows whichever frame is in the foreground
  // at that moment.
  const bool active = GetForegroundWindow() == t.frame;
  return {
      {"caption", t.frame, CaptionPoint(t.frame), skin.colours[active ? kCaptionActive : kCaptionInactive], 30},
      {"frame", t.frame, FramePoint(t.frame), skin.colours[kFrame], 12},
      {"button face", t.button, ButtonFacePoint(t.button), skin.colours[kButtonFace], 12},
      {"background behind the label", t.label, LabelBackgroundPoint(t.label), skin.colours[kWindowFace], 12},
      {"list box edge", t.list, EdgePoint(t.list), skin.colours[kListEdge], 12},
      {"button on the tab page", t.tabButton, ButtonFacePoint(t.tabButton), skin.colours[kButtonFace], 12},
  };
}

// Polls until every probe shows its skin colour; the failures name the misses.
void ExpectSkinned(const TestWindow& t, const Skin& skin) {
  // WaitFor polls the probes; when it times out, the loop below rereads each probe so every miss
  // is reported with the colour it showed.
  const bool all = WaitFor([&] {
    for (const Probe& p : ProbesOf(t, skin)) {
      if (!Near(PixelOf(p.window, p.point.x, p.point.y), p.expected, p.tolerance)) return false;
    }
    return true;
  });
  if (all) return;
  for (const Probe& p : ProbesOf(t, skin)) {
    const COLORREF got = PixelOf(p.window, p.point.x, p.point.y);
    EXPECT_TRUE(Near(got, p.expected, p.tolerance))
        << p.what << " shows " << Describe(got) << ", skin has "
        << Describe(RGB(p.expected.r, p.expected.g, p.expected.b));
  }
}

bool ListShowsBlueText(HWND list) {
  RECT item;
  // The item rectangle comes in client coordinates.
  SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  RECT outer;
  GetWindowRect(list, &outer);
  // Shifts the rectangle by the client origin's offset from the window's top-left. For example,
  // client origin (105,130) and window corner (100,100) move it by (5,30) into the coordinates
  // PixelOf is given.
  OffsetRect(&item, origin.x - outer.left, origin.y - outer.top);
  for (int y = item.top; y < item.bottom; ++y) {
    // Only the first 40 pixels of each row of item 0 are scanned, where the text starts.
    for (int x = item.left; x < item.left + 40; ++x) {
      const COLORREF c = PixelOf(list, x, y);
      // Blue means blue above 180 with red and green both under 100, which a dark or grey skin
      // text colour would fail.
      if (GetBValue(c) > 180 && GetRValue(c) < 100 && GetGValue(c) < 100) return true;
    }
  }
  return false;
}

TEST(SkinLibrary, AcceptsTheStartUpSkin) {
  Attached& s = State();
  // Bound again only to give a clear message when the library is absent; the attach itself
  // happened in State().
  ASSERT_NE(BindSkinLibrary(), nullptr) << "SkinH_EL.dll beside the test, exporting SkinH_AttachRes";
  EXPECT_NE(s.result, 0);
}

TEST(SkinLibrary, SkinsWindowsThatExistedAndWindowsCreatedLater) {
  Attached& s = State();
  ASSERT_NE(s.result, 0);
  {
    SCOPED_TRACE("created before the call, A procedure");
    ExpectSkinned(s.before, s.skin);
  }
  {
    SCOPED_TRACE("created after the call, W procedure");
    ExpectSkinned(s.after, s.skin);
  }
  EXPECT_TRUE(ListShowsBlueText(s.before.list)) << "the program's own list text colour is kept";
  EXPECT_TRUE(ListShowsBlueText(s.after.list));
}

TEST(SkinLibrary, RepaintsInTheSkinAfterTheCallersImageIsGone) {
  Attached& s = State();
  ASSERT_NE(s.result, 0);
  for (const TestWindow* t : {&s.before, &s.after}) {
    RedrawWindow(t->frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ExpectSkinned(*t, s.skin);
  }
}

// WM_PRINT (as PrintWindow sends it) draws the skinned frame into the
// caller's DC, not the classic one: a picture of the window taken before it
// is shown is the window as it will look.
TEST(SkinLibrary, PrintsItsFrameIntoTheCallersDc) {
  Attached& s = State();
  ASSERT_NE(s.result, 0);
  for (const TestWindow* t : {&s.before, &s.after}) {
    RECT outer;
    GetWindowRect(t->frame, &outer);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is the size of the whole window rectangle, so window-relative caption and frame
    // points fall inside it.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, outer.right - outer.left, outer.bottom - outer.top);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // PRF_NONCLIENT asks for the frame only, and the result is read from the memory DC, not the
    // screen.
    SendMessageW(t->frame, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    const bool active = GetForegroundWindow() == t->frame;
    const POINT caption = CaptionPoint(t->frame), frame = FramePoint(t->frame);
    const COLORREF captionPixel = GetPixel(dc, caption.x, caption.y), framePixel = GetPixel(dc, frame.x, frame.y);
    EXPECT_TRUE(Near(captionPixel, s.skin.colours[active ? kCaptionActive : kCaptionInactive], 30))
        << "caption " << Describe(captionPixel);
    EXPECT_TRUE(Near(framePixel, s.skin.colours[kFrame])) << "frame " << Describe(framePixel);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
}

TEST(SkinLibrary, HotAndPressedButtonsChangeTheirLook) {
  Attached& s = State();
  ASSERT_NE(s.result, 0);
  HWND button = s.after.button;
  const POINT face = ButtonFacePoint(button);
  auto shows = [&](SkinRole role) {
    return WaitFor([&] { return Near(PixelOf(button, face.x, face.y), s.skin.colours[role]); });
  };
  ASSERT_TRUE(shows(kButtonFace)) << Describe(PixelOf(button, face.x, face.y));

  RECT r;
  GetWindowRect(button, &r);
  // Moves the real pointer and posts a mouse move, so the button sees the pointer over its middle.
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2));
  EXPECT_TRUE(shows(kButtonHot)) << "hot: " << Describe(PixelOf(button, face.x, face.y));

  // BM_SETSTATE shows the pressed look without a click, and the state is cleared before the next
  // step.
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(shows(kButtonPressed)) << "pressed: " << Describe(PixelOf(button, face.x, face.y));
  SendMessageA(button, BM_SETSTATE, FALSE, 0);

  // Moving the pointer to the screen corner takes it off the button, which should fall back to the
  // plain face.
  SetCursorPos(0, 0);
  EXPECT_TRUE(shows(kButtonFace)) << "after the pointer left: " << Describe(PixelOf(button, face.x, face.y));
}

TEST(SkinLibrary, ButtonsStillClickAndKeepTheirDialogCodes) {
  Attached& s = State();
  ASSERT_NE(s.result, 0);
  EXPECT_EQ(SendMessageA(s.after.button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // Made the default button so its dialog code changes, then restored to a plain push button for
  // the click test.
  SendMessageA(s.after.button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(s.after.button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessageA(s.after.button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);

  // Two quick clicks: the second press comes as a double click, which an
  // owner-drawn button would report as a double click and not as a click.
  RECT r;
  GetClientRect(s.after.button, &r);
  const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
  const int before = ButtonClicks();
  // The second press is sent as WM_LBUTTONDBLCLK, as the system delivers a quick second click on a
  // button whose class takes double clicks.
  for (const UINT press : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONDBLCLK)}) {
    SendMessageA(s.after.button, press, MK_LBUTTON, middle);
    SendMessageA(s.after.button, WM_LBUTTONUP, 0, middle);
  }
  // Each down and up pair must count as one click, whichever press message it started with.
  EXPECT_EQ(ButtonClicks() - before, 2) << "two quick clicks are two clicks";
}

}  // namespace
}  // namespace soundboard
