// SkinH_EL.dll keeps the non-client area of a skinned window its own (the
// frame of a top-level window, the scroll bar of a list box) on every message
// on which the default window procedure paints it.
//
// With a visual style, Windows' default procedure paints its own caption,
// caption buttons and frame on activation, a new title or icon, the pointer
// over the caption buttons and the style's own caption and frame messages
// (0xAE, 0xAF), and lights its scroll bars up under the pointer, over
// whatever the skin painted. Wine's default procedure paints little of that,
// so the windows here stand in for it: their own procedure, beneath the skin,
// paints the system's look in magenta after the default procedure on each of
// those messages. The skin must keep that painting off the screen and show
// its own look once the message is answered, on a Unicode and on an ANSI
// window alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin_test_windows.h"

namespace soundboard {
namespace {

constexpr UINT kThemeCaptionMessage = 0xAE;
constexpr UINT kThemeFrameMessage = 0xAF;
constexpr COLORREF kSystemLook = RGB(255, 0, 255);  // no colour of the skin

// The messages on which a visual style's default procedure paints the
// non-client area.
bool StylePaintsOn(UINT message) {
  switch (message) {
    case WM_NCPAINT: case WM_NCACTIVATE: case WM_SETTEXT: case WM_SETICON: case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE: case kThemeCaptionMessage: case kThemeFrameMessage:
      return true;
    default:
      return false;
  }
}

// How often what a stand-in painted could reach the screen.
int g_shownSystemPaints = 0;

void PaintNonClient(HWND hwnd, COLORREF colour, bool counted) {
  HDC dc = GetWindowDC(hwnd);
  RECT seen;
  if (counted && GetClipBox(dc, &seen) != NULLREGION) ++g_shownSystemPaints;
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -outer.left, -outer.top);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  const RECT whole = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &whole, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK StyledProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
  if (StylePaintsOn(message)) PaintNonClient(hwnd, kSystemLook, true);
  return result;
}

LRESULT CALLBACK StyledProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
  if (StylePaintsOn(message)) PaintNonClient(hwnd, kSystemLook, true);
  return result;
}

HWND CreateStyledWindow(bool unicode) {
  static const bool registered = [] {
    WNDCLASSW wide = {};
    wide.lpfnWndProc = StyledProcW;
    wide.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wide.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wide.lpszClassName = L"SkinFrameTestW";
    WNDCLASSA narrow = {};
    narrow.lpfnWndProc = StyledProcA;
    narrow.hCursor = wide.hCursor;
    narrow.hbrBackground = wide.hbrBackground;
    narrow.lpszClassName = "SkinFrameTestA";
    return RegisterClassW(&wide) && RegisterClassA(&narrow);
  }();
  if (!registered) return nullptr;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
  return unicode ? CreateWindowExW(0, L"SkinFrameTestW", L"W", style, 40, 40, 360, 240, nullptr, nullptr, nullptr,
                                   nullptr)
                 : CreateWindowExA(0, "SkinFrameTestA", "A", style, 440, 40, 360, 240, nullptr, nullptr, nullptr,
                                   nullptr);
}

// A list box whose own procedure lights its scroll bar up under the pointer,
// as a visual style's does: subclassed before the skin attaches, so that the
// skin's procedure lies above this one.
WNDPROC g_listBoxProcedure = nullptr;

LRESULT CALLBACK StyledListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcW(g_listBoxProcedure, hwnd, message, wParam, lParam);
  if (message == WM_NCMOUSEMOVE || message == WM_NCMOUSELEAVE) PaintNonClient(hwnd, kSystemLook, true);
  return result;
}

HWND CreateStyledListBox() {
  HWND parent = CreateStyledWindow(true);
  MoveWindow(parent, 40, 320, 240, 200, TRUE);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", style, 10, 10, 150, 120, parent, nullptr, nullptr,
                              nullptr);
  for (int i = 0; i < 30; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
  g_listBoxProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StyledListBoxProc)));
  return list;
}

struct Attached {
  Skin skin;
  int result = 0;
  HWND list = nullptr;
};

// One attach for the whole run: the library skins the thread once, the list
// box that exists then, and the windows made afterwards through its creation
// hook.
const Attached& State() {
  static const Attached* state = [] {
    auto* s = new Attached();
    s->list = CreateStyledListBox();
    PumpMessages();
    const std::vector<uint8_t> image = ReadSkinImage(10);
    ParseSkin(image.data(), image.size(), s->skin);
    if (AttachRes attach = BindSkinLibrary(); attach && !image.empty()) {
      s->result = attach(image.data(), unsigned(image.size()), "", 0, 0, 0);
    }
    return s;
  }();
  return *state;
}

// What the window answers WM_NCHITTEST at (x, y) of its outer rectangle.
LRESULT HitAt(HWND frame, int x, int y) {
  RECT outer;
  GetWindowRect(frame, &outer);
  return SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(outer.left + x, outer.top + y));
}

// The stretch of points along a line of the window where it answers code: the
// first and one past the last x (horizontal) or y, both 0 when there is none.
struct Span {
  int first, end;
};
Span SpanOf(HWND frame, LRESULT code, bool horizontal, int at) {
  RECT outer;
  GetWindowRect(frame, &outer);
  const int length = horizontal ? outer.right - outer.left : outer.bottom - outer.top;
  Span span = {0, 0};
  for (int i = 0; i < length; ++i) {
    if (HitAt(frame, horizontal ? i : at, horizontal ? at : i) != code) {
      if (span.end) break;
      continue;
    }
    if (!span.end) span.first = i;
    span.end = i + 1;
  }
  return span;
}

// The skin's close button, in window coordinates.
RECT CloseButtonOf(HWND frame) {
  const Span across = SpanOf(frame, HTCLOSE, true, CaptionPoint(frame).y);
  const Span down = SpanOf(frame, HTCLOSE, false, (across.first + across.end) / 2);
  return {across.first, down.first, across.end, down.end};
}

COLORREF AsColorRef(SkinColour c) { return RGB(c.r, c.g, c.b); }

class SkinnedFrameTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_NE(State().result, 0) << "SkinH_EL.dll beside the test accepts skin 10";
    window_ = CreateStyledWindow(GetParam());
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(IsWindowUnicode(window_) != 0, GetParam());
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window_; }));
    close_ = CloseButtonOf(window_);
    ASSERT_GT(close_.right - close_.left, 4) << "the skin answers HTCLOSE over its close button";
    ASSERT_TRUE(WaitFor([&] { return ShowsSkinnedFrame(true, kCaptionButton).empty(); }))
        << ShowsSkinnedFrame(true, kCaptionButton);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    PumpMessages();
  }

  // What of the frame differs from the skin's look; empty when nothing does.
  std::string ShowsSkinnedFrame(bool active, SkinRole closeFace) const {
    const Skin& skin = State().skin;
    struct Probe {
      const char* what;
      POINT point;
      COLORREF expected;
      int tolerance;
    };
    const Probe probes[] = {
        {"caption", CaptionPoint(window_), AsColorRef(skin.colours[active ? kCaptionActive : kCaptionInactive]), 30},
        {"frame", FramePoint(window_), AsColorRef(skin.colours[kFrame]), 12},
        {"close button", {close_.left + 2, close_.top + 2}, AsColorRef(skin.colours[closeFace]), 12},
    };
    std::string misses;
    for (const Probe& p : probes) {
      const COLORREF got = PixelOf(window_, p.point.x, p.point.y);
      if (!Near(got, p.expected, p.tolerance)) {
        misses += std::string(p.what) + " shows " + Describe(got) + ", the skin has " + Describe(p.expected) + "; ";
      }
    }
    return misses;
  }

  POINT ScreenPoint(POINT inWindow) const {
    RECT outer;
    GetWindowRect(window_, &outer);
    return {outer.left + inWindow.x, outer.top + inWindow.y};
  }

  // Sends the message as its window takes it (text in the window's own kind).
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return GetParam() ? SendMessageW(window_, message, wParam, lParam) : SendMessageA(window_, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  RECT close_ = {};
};

// Ends the window menu that a message opens, from inside its modal loop.
void CALLBACK EndTheMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Each message is sent over a frame that shows something else (black, as
// left by whatever painted it last): once it is answered the frame is the
// skin's, and nothing the default procedure painted reached the screen.
TEST_P(SkinnedFrameTest, EachMessageOnWhichTheDefaultProcedurePaintsLeavesTheSkinsFrame) {
  const HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
  const Span iconSpan = SpanOf(window_, HTSYSMENU, true, CaptionPoint(window_).y);
  ASSERT_LT(iconSpan.first, iconSpan.end) << "the window icon answers HTSYSMENU";
  const POINT iconPoint = ScreenPoint({(iconSpan.first + iconSpan.end) / 2, CaptionPoint(window_).y});
  const LPARAM title = GetParam() ? reinterpret_cast<LPARAM>(L"T") : reinterpret_cast<LPARAM>("T");
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool active;  // the caption's look afterwards
    bool opensMenu;
  };
  const Case cases[] = {
      {"deactivation", WM_NCACTIVATE, FALSE, 0, false, false},
      {"activation", WM_NCACTIVATE, TRUE, 0, true, false},
      {"a new title", WM_SETTEXT, 0, title, true, false},
      {"a new icon", WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon), true, false},
      {"the style's caption message", kThemeCaptionMessage, 0, 0, true, false},
      {"the style's frame message", kThemeFrameMessage, 0, 0, true, false},
      {"the window menu from the keyboard", WM_SYSCOMMAND, SC_KEYMENU, ' ', true, true},
      {"a press on the window icon", WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(iconPoint.x, iconPoint.y), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintNonClient(window_, RGB(0, 0, 0), false);
    g_shownSystemPaints = 0;
    const UINT_PTR timer = c.opensMenu ? SetTimer(nullptr, 0, 200, EndTheMenu) : 0;
    Send(c.message, c.wParam, c.lParam);
    if (timer) KillTimer(nullptr, timer);
    EXPECT_EQ(g_shownSystemPaints, 0) << "the default procedure's painting reached the screen";
    EXPECT_EQ(ShowsSkinnedFrame(c.active, kCaptionButton), "");
  }
}

// The pointer over the caption buttons: the skin's hot button comes and goes,
// the default procedure's hot tracking never shows.
TEST_P(SkinnedFrameTest, CaptionButtonsUnderThePointerWearTheSkinsLook) {
  const POINT onClose = ScreenPoint({(close_.left + close_.right) / 2, (close_.top + close_.bottom) / 2});
  const POINT onCaption = ScreenPoint(CaptionPoint(window_));
  struct Step {
    const char* what;
    UINT message;
    WPARAM hitCode;
    POINT at;
    SkinRole closeFace;
  };
  const Step steps[] = {
      {"over the close button", WM_NCMOUSEMOVE, HTCLOSE, onClose, kCaptionButtonHot},
      {"still over it", WM_NCMOUSEMOVE, HTCLOSE, onClose, kCaptionButtonHot},
      {"over the caption", WM_NCMOUSEMOVE, HTCAPTION, onCaption, kCaptionButton},
      {"back over the close button", WM_NCMOUSEMOVE, HTCLOSE, onClose, kCaptionButtonHot},
      {"out of the frame", WM_NCMOUSELEAVE, 0, {}, kCaptionButton},
  };
  g_shownSystemPaints = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Send(s.message, s.hitCode, s.message == WM_NCMOUSELEAVE ? 0 : MAKELPARAM(s.at.x, s.at.y));
    EXPECT_EQ(ShowsSkinnedFrame(true, s.closeFace), "");
  }
  EXPECT_EQ(g_shownSystemPaints, 0) << "the default procedure's hot tracking reached the screen";
}

// The pointer over the list box's scroll bar, and off it again: the skin's
// scroll bar stays, the default procedure's lit one never shows.
TEST(SkinnedListBox, ScrollBarKeepsTheSkinsLookUnderThePointer) {
  const Attached& s = State();
  ASSERT_NE(s.result, 0);
  HWND list = s.list;
  SCROLLBARINFO bar = {};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
  RECT outer;
  GetWindowRect(list, &outer);
  // The list shows its first items: the thumb lies just below the up arrow.
  const POINT thumb = {(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                       bar.rcScrollBar.top + GetSystemMetrics(SM_CYVSCROLL) + 3};
  const POINT probe = {thumb.x - outer.left, thumb.y - outer.top};
  auto shown = [&] { return PixelOf(list, probe.x, probe.y); };
  auto skinned = [&] { return Near(shown(), s.skin.colours[kScrollThumb]); };
  ASSERT_TRUE(WaitFor(skinned)) << "the skin's thumb, got " << Describe(shown());
  g_shownSystemPaints = 0;
  SendMessageW(list, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
  EXPECT_TRUE(skinned()) << "under the pointer: " << Describe(shown());
  SendMessageW(list, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_TRUE(skinned()) << "once the pointer left: " << Describe(shown());
  EXPECT_EQ(g_shownSystemPaints, 0) << "the default procedure's lit scroll bar reached the screen";
}

INSTANTIATE_TEST_SUITE_P(UnicodeAndAnsiWindows, SkinnedFrameTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unicode" : "Ansi"; });

}  // namespace
}  // namespace soundboard
