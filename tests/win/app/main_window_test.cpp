// MainWindow against the real window manager and controls, under Wine.

#include "app/main_window_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/layout.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// Each test gets a fresh MainWindow created in SetUp from this module; a failed ASSERT in SetUp
// skips the test body. The window starts hidden, so tests that need visibility or hit testing call
// ShowAndSettle first.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.Create(GetModuleHandleA(nullptr))); }

  // UpdateWindow forces the first paint at once, and the pumping lets the messages that showing
  // posts be handled before anything is checked.
  void ShowAndSettle() {
    ShowWindow(window_.Handle(), SW_SHOWNORMAL);
    UpdateWindow(window_.Handle());
    PumpMessages();
  }

  // Twenty rounds of draining this thread's queue with a 10 ms sleep after each, so at least 200
  // ms. The sleeps give messages posted in reply, such as those from injected input, time to
  // arrive. Messages are dispatched without TranslateMessage.
  static void PumpMessages() {
    MSG message;
    for (int i = 0; i < 20; ++i) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      Sleep(10);
    }
  }

  // Looks a control up by its table name; the dialog component yields nullptr.
  HWND Control(const std::string& name) const { return window_.Control(name); }

  MainWindow window_;
};

// The buffer starts zeroed, so a failed call gives an empty string.
std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof(name));
  return name;
}

// The window's text as the program's text: asked in UTF-16, as every system
// keeps it whatever its code page (this test also runs under others).
std::string TextOf(HWND hwnd) {
  // Text beyond 511 characters is cut off.
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return TextFromWide(text);
}

// WM_GETFONT returns null for a control that uses the system font, so that stock font is described
// instead.
LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font = {};
  auto handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  GetObjectW(handle ? handle : GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  return font;
}

std::string FaceOf(HWND hwnd) { return TextFromWide(FontOf(hwnd).lfFaceName); }

TEST_F(MainWindowTest, IsCreatedHiddenAndCentredForItsDesignSize) {
  RECT outer;
  ASSERT_TRUE(GetWindowRect(window_.Handle(), &outer));
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
  // Centred by integer halving: a 1024-pixel-wide screen gives (1024 - 722) / 2 = 151.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 722) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 468) / 2);
  EXPECT_EQ(outer.right - outer.left, 722);
  EXPECT_EQ(outer.bottom - outer.top, 468);

  EXPECT_EQ(TextOf(window_.Handle()), "舞台音效板");
  const LONG style = GetWindowLongA(window_.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the border is fixed";
  // No owner: a top-level window of its own.
  EXPECT_EQ(GetWindow(window_.Handle(), GW_OWNER), nullptr);
  EXPECT_NE(GetClassLongPtrA(window_.Handle(), GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrA(window_.Handle(), GCLP_HICONSM), 0);
  // Win32 takes a system colour index plus one as a class background brush.
  EXPECT_EQ(GetClassLongPtrA(window_.Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(MainWindowTest, EveryControlHasItsKindPlaceAndCaption) {
  // Both tables are walked; the dialog component is skipped since it has no window.
  for (const auto* table : {&WindowControls(), &TabPageControls()}) {
    for (const ControlSpec& spec : *table) {
      SCOPED_TRACE(spec.name);
      HWND control = Control(spec.name);
      if (spec.kind == ControlKind::OpenFileDialog) {
        EXPECT_EQ(control, nullptr) << "the dialog component has no window";
        continue;
      }
      ASSERT_NE(control, nullptr);
      // Controls of page kOnWindow belong to the main window, all others to the tab control.
      HWND parent = spec.page == kOnWindow ? window_.Handle() : Control(kTabControlName);
      EXPECT_EQ(GetParent(control), parent);
      RECT place;
      GetWindowRect(control, &place);
      // Converts the screen rectangle to the parent's client coordinates, treating the RECT as two
      // POINTs.
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
      EXPECT_EQ(place.left, spec.x);
      EXPECT_EQ(place.top, spec.y);
      EXPECT_EQ(place.right - place.left, spec.width);
      EXPECT_EQ(place.bottom - place.top, spec.height);
      // Only buttons and transparent labels are checked for captions.
      if (spec.kind == ControlKind::PushButton || spec.kind == ControlKind::TransparentLabel) {
        EXPECT_EQ(TextOf(control), spec.caption);
      }
      const std::string expectedClass = spec.kind == ControlKind::PushButton ? "Button"
                                        : spec.kind == ControlKind::ListBox  ? "ListBox"
                                        : spec.kind == ControlKind::TabControl ? "SysTabControl32"
                                                                               : "Static";
      // Compared without case, since the system may report a class name in another case than it
      // was registered.
      EXPECT_EQ(_stricmp(ClassOf(control).c_str(), expectedClass.c_str()), 0) << ClassOf(control);
      if (spec.kind == ControlKind::PushButton) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        // BS_TYPEMASK isolates the button type bits from the other style bits.
        EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_TRUE(style & BS_MULTILINE);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT));
      }
    }
  }
}

// GW_CHILD gives the topmost child and GW_HWNDNEXT walks down the z-order; only windows whose
// parent is this window are kept.
std::vector<HWND> ChildrenInZOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetParent(child) == parent) children.push_back(child);
  }
  return children;
}

TEST_F(MainWindowTest, ControlsStackInTableOrderFirstOnTop) {
  std::vector<HWND> expected;
  // Names without a window are left out, so the window's children must stack exactly in table
  // order, first on top.
  for (const ControlSpec& spec : WindowControls()) {
    if (HWND control = Control(spec.name)) expected.push_back(control);
  }
  EXPECT_EQ(ChildrenInZOrder(window_.Handle()), expected);

  expected.clear();
  for (const ControlSpec& spec : TabPageControls()) expected.push_back(Control(spec.name));
  std::vector<HWND> pageChildren;
  for (HWND child : ChildrenInZOrder(Control(kTabControlName))) {
    // A tab control with TCS_TOOLTIPS makes its own tooltip window among its children; it is no
    // cell and is left out.
    if (ClassOf(child) != "tooltips_class32") pageChildren.push_back(child);
  }
  EXPECT_EQ(pageChildren, expected);
}

TEST_F(MainWindowTest, HiddenControlsStayHiddenOnceShown) {
  ShowAndSettle();
  ASSERT_TRUE(IsWindowVisible(window_.Handle()));
  // These three buttons exist but must stay hidden after the window is shown.
  for (const char* qq : {"按钮1", "按钮2", "按钮13"}) EXPECT_FALSE(IsWindowVisible(Control(qq))) << qq;
  int shownCells = 0;
  for (const ControlSpec& spec : TabPageControls()) {
    const bool visible = IsWindowVisible(Control(spec.name));
    // Only page 0 cells are visible; the others wait for their tab.
    EXPECT_EQ(visible, spec.page == 0) << spec.name;
    shownCells += visible;
  }
  // Page 0 must show 53 controls in all.
  EXPECT_EQ(shownCells, 4 + 49);
  EXPECT_TRUE(IsWindowVisible(Control(kMusicListName)));
}

TEST_F(MainWindowTest, TheBannerCoversTheHeaderStripOfTheTabControl) {
  ShowAndSettle();
  HWND banner = Control(kBannerName);
  // Every point in rows 64 to 87 across x 0 to 519 must hit the banner, both among the visible
  // children in z-order and in the system's real hit test.
  for (int y : {64, 70, 76, 87}) {
    for (int x : {0, 20, 100, 300, 310, 380, 450, 500, 519}) {
      POINT point = {x, y};
      EXPECT_EQ(ChildWindowFromPointEx(window_.Handle(), point, CWP_SKIPINVISIBLE), banner) << x << "," << y;
      ClientToScreen(window_.Handle(), &point);
      EXPECT_EQ(WindowFromPoint(point), banner) << x << "," << y;
    }
  }
  // Just below the banner lies the tab control's page area (the cells start
  // lower); a tab control lets presses on its page area through to its parent.
  POINT below = {100, 88};
  // Row 88 is one below the banner.
  EXPECT_EQ(ChildWindowFromPointEx(window_.Handle(), below, CWP_SKIPINVISIBLE), Control(kTabControlName));
  ClientToScreen(window_.Handle(), &below);
  EXPECT_NE(WindowFromPoint(below), banner);
  // And the first row of cells stands at window row 104.
  POINT cell = {8 + 1, 104 + 1};
  ClientToScreen(window_.Handle(), &cell);
  EXPECT_EQ(WindowFromPoint(cell), Control("按钮_播放"));
}

TEST_F(MainWindowTest, TheBannerShowsTheCarriedPictureWithAHandPointer) {
  HWND banner = Control(kBannerName);
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(banner, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 520);
  // A DIB stored top-down reports a negative height, hence the absolute value.
  EXPECT_EQ(std::abs(info.bmHeight), 88);
  EXPECT_EQ(info.bmBitsPixel, 24);
  // A picture, not a blank: its corners differ in colour (the banner is a
  // gradient from dark red at the top to gold at the bottom).
  HDC dc = CreateCompatibleDC(nullptr);
  // The bitmap can only be read through a DC it is selected into; the old object goes back before
  // the DC is deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF top = GetPixel(dc, 2, 2);
  const COLORREF bottom = GetPixel(dc, 2, 85);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The top's red must exceed its blue by more than 40, and the bottom's green the top's by more
  // than 60.
  EXPECT_GT(GetRValue(top), GetBValue(top) + 40);
  EXPECT_GT(GetGValue(bottom), GetGValue(top) + 60);

  // The window answers WM_SETCURSOR for the banner with TRUE after setting the hand cursor; FALSE
  // for the label leaves the default cursor.
  EXPECT_EQ(SendMessageA(window_.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(banner), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(SendMessageA(window_.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control("透明标签2")), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), FALSE)
      << "the default arrow over the hint label";
}

TEST_F(MainWindowTest, TheListBoxHasItsColoursFontAndEntryHeight) {
  HWND list = Control(kMusicListName);
  const LONG style = GetWindowLongA(list, GWL_STYLE);
  EXPECT_TRUE(style & LBS_NOTIFY);
  EXPECT_FALSE(style & LBS_SORT);
  EXPECT_FALSE(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_MULTICOLUMN));
  EXPECT_TRUE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // A fresh list is empty with no selection, and LB_GETCURSEL then returns LB_ERR.
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  // The vertical scroll bar comes into view once the entries overflow.
  for (int i = 0; i < 40; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  // Forty entries overflow the box, so the scroll bar style must now be set.
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);

  HDC dc = CreateCompatibleDC(nullptr);
  // WM_CTLCOLORLISTBOX is sent straight to the window with a memory DC; its handler must set the
  // DC's colours and return a white brush.
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(window_.Handle(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  LOGBRUSH fill = {};
  ASSERT_TRUE(GetObjectA(brush, sizeof(fill), &fill));
  EXPECT_EQ(fill.lbColor, RGB(255, 255, 255));
  DeleteDC(dc);

  const LOGFONTW font = FontOf(list);
  EXPECT_EQ(FaceOf(list), "宋体");
  // A negative lfHeight is the character height in pixels without internal leading: 16 here.
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);

  // One pixel more than a list box with the same font would use.
  HWND plain = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, window_.Handle(), nullptr, nullptr, nullptr);
  SendMessageA(plain, WM_SETFONT, SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), SendMessageA(plain, LB_GETITEMHEIGHT, 0, 0) + 1);
  DestroyWindow(plain);
}

TEST_F(MainWindowTest, LabelsDrawOnlyTheirTextInTheirColour) {
  struct Case {
    const char* name;
    COLORREF colour;
    LONG height;  // 0: the default GUI font
  };
  for (const Case& c : {Case{"透明标签7", RGB(0, 0, 0), 0}, Case{"透明标签2", RGB(0, 0, 0), 0},
                        Case{"透明标签1", RGB(0, 0, 0), 0}, Case{"透明标签6", RGB(255, 0, 0), -15},
                        Case{"透明标签3", RGB(0, 0, 255), -15}}) {
    SCOPED_TRACE(c.name);
    HWND label = Control(c.name);
    HDC dc = CreateCompatibleDC(nullptr);
    // OPAQUE is set first, so TRANSPARENT afterwards proves the handler changed it.
    SetBkMode(dc, OPAQUE);
    // Sent to the label's own parent, the window or the tab control.
    const LRESULT brush = SendMessageA(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), c.colour);
    DeleteDC(dc);
    // A height of 0 means the label keeps the stock default GUI font.
    if (c.height == 0) {
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    } else {
      EXPECT_EQ(FaceOf(label), "宋体");
      EXPECT_EQ(FontOf(label).lfHeight, c.height);
    }
    EXPECT_FALSE(GetWindowLongA(label, GWL_STYLE) & WS_TABSTOP);
  }
}

TEST_F(MainWindowTest, TabControlHasFivePagesWithTheFirstCurrent) {
  HWND tab = Control(kTabControlName);
  ASSERT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 5);
  const char* titles[] = {"首页", "第二页", "第三页", "第四页", "第五页"};
  for (int i = 0; i < 5; ++i) {
    wchar_t text[32] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    // Titles are read in UTF-16 into a 32-character buffer.
    SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(TextFromWide(text), titles[i]);
  }
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
  RECT header = {};
  SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header));
  // The header strip of each tab is 20 pixels tall.
  EXPECT_EQ(header.bottom - header.top, 20);
  EXPECT_EQ(FaceOf(tab), "宋体");
  EXPECT_EQ(FontOf(tab).lfHeight, -19);
  const LONG style = GetWindowLongA(tab, GWL_STYLE);
  EXPECT_TRUE(style & TCS_TOOLTIPS);
  EXPECT_TRUE(style & TCS_FOCUSNEVER);
  EXPECT_FALSE(style & WS_TABSTOP);

  // Every header's tooltip is the product's name. The tooltip of a Unicode
  // tab control asks for it in UTF-16.
  EXPECT_EQ(SendMessageW(tab, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(window_.Handle()), NF_QUERY), NFR_UNICODE);
  // Stands in for the tab's tooltip asking for the text of tab 3 (the fourth); the window's
  // WM_NOTIFY handler must fill lpszText.
  NMTTDISPINFOW info = {};
  info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(tab, TCM_GETTOOLTIPS, 0, 0));
  info.hdr.code = TTN_GETDISPINFOW;
  info.hdr.idFrom = 3;
  SendMessageW(window_.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(TextFromWide(info.lpszText), "舞台音效板");
}

TEST_F(MainWindowTest, BoundHandlersRunOnTheirEventOnly) {
  int clicks = 0;
  int doubleClicks = 0;
  window_.Bind("按钮14", ControlEvent::Clicked, [&] { ++clicks; });
  window_.Bind("按钮_播放14", ControlEvent::Clicked, [&] { clicks += 10; });
  window_.Bind(kMusicListName, ControlEvent::DoubleClicked, [&] { ++doubleClicks; });
  SendMessageA(Control("按钮14"), BM_CLICK, 0, 0);
  SendMessageA(Control("按钮_播放14"), BM_CLICK, 0, 0);  // a cell: its click reaches the window through the tab control
  SendMessageA(Control("按钮15"), BM_CLICK, 0, 0);       // nothing bound
  SendMessageA(window_.Handle(), WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK),
               reinterpret_cast<LPARAM>(Control(kMusicListName)));
  SendMessageA(window_.Handle(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Control(kMusicListName)));
  // Eleven means the plain button added 1 and the cell added 10 once each; 按钮15 added nothing.
  EXPECT_EQ(clicks, 11);
  // LBN_SELCHANGE must not run the double-click handler.
  EXPECT_EQ(doubleClicks, 1);

  // A misspelt name, or the dialog component that has no window, binds nothing
  // and says so.
  EXPECT_THROW(window_.Bind("按钮140", ControlEvent::Clicked, [] {}), std::invalid_argument);
  EXPECT_THROW(window_.Bind("通用对话框1", ControlEvent::Clicked, [] {}), std::invalid_argument);

  int created = 0;
  // The OnCreated handler runs once for each RaiseCreated call.
  window_.OnCreated([&] { ++created; });
  window_.RaiseCreated();
  EXPECT_EQ(created, 1);
}

// Real mouse input at a point of the window's client area: presses and
// releases, the pair repeated at once for a double click.
void ClickAt(HWND window, POINT point, int clicks) {
  // The cursor is moved first; the zeroed INPUT carries no move flag, so each press and release
  // lands where the cursor stands.
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  // Each round is one press and release; two rounds in quick succession form a double click.
  for (int i = 0; i < clicks; ++i) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
  }
}

TEST_F(MainWindowTest, LabelsAndTheBannerRaiseEveryPressAndReleaseButNotTheSecondPressOfADoubleClick) {
  ShowAndSettle();
  std::map<std::pair<std::string, ControlEvent>, int> raised;
  for (const char* name : {kBannerName, "透明标签2", "透明标签7"}) {
    for (ControlEvent event : {ControlEvent::LeftButtonPressed, ControlEvent::LeftButtonReleased}) {
      // Every press and release of the three controls is counted under its name and event.
      window_.Bind(name, event, [&raised, name, event] { ++raised[{name, event}]; });
    }
  }
  struct Case {
    const char* control;
    POINT point;  // in the window's client area
    int clicks;
    int presses, releases;
  };
  // A double click yields one press and two releases, since its second press arrives as a
  // double-click message that is not raised as a press.
  const Case cases[] = {
      {kBannerName, {200, 30}, 1, 1, 1},
      {kBannerName, {300, 75}, 2, 1, 2},  // over the hidden labels of page 首页
      {"透明标签2", {600, 60}, 1, 1, 1},
      {"透明标签2", {600, 60}, 2, 1, 2},
      {"透明标签7", {30, 410}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " clicks " + std::to_string(c.clicks));
    raised.clear();
    // Long enough after the case before that no click pairs with one of it.
    Sleep(GetDoubleClickTime() + 100);
    PumpMessages();
    ClickAt(window_.Handle(), c.point, c.clicks);
    // Pumps until the expected releases arrive, at most 100 rounds of at least 200 ms each.
    for (int i = 0; i < 100 && raised[{c.control, ControlEvent::LeftButtonReleased}] < c.releases; ++i) {
      PumpMessages();
    }
    // One more round catches any event that comes late or should not come at all.
    PumpMessages();
    EXPECT_EQ((raised[{c.control, ControlEvent::LeftButtonPressed}]), c.presses);
    EXPECT_EQ((raised[{c.control, ControlEvent::LeftButtonReleased}]), c.releases);
    int total = 0;
    for (const auto& [key, count] : raised) total += count;
    // The sum over every name and event must equal the expected count, so no other control raised
    // anything.
    EXPECT_EQ(total, c.presses + c.releases) << "another control raised an event";
  }
}

// A control that cannot be created (here the system refuses the list box, or
// a button of a tab page, through a creation hook) makes the whole start-up
// window fail, the start's fatal error, rather than a window without it whose
// first Bind throws past everything.
HHOOK g_refuseHook = nullptr;
// Class name the hook refuses, read inside the hook procedure.
std::string g_refusedClass;

// A CBT hook: a non-zero return from HCBT_CREATEWND stops the window's creation.
LRESULT CALLBACK RefuseOneClass(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    // Only child windows whose class is given as a string are compared, without case; a class atom
    // is no pointer and cannot be compared as a string.
    if ((create->style & WS_CHILD) && !IS_INTRESOURCE(create->lpszClass) &&
        lstrcmpiA(create->lpszClass, g_refusedClass.c_str()) == 0) {
      return 1;  // the window is not created
    }
  }
  // Every other notification goes on down the hook chain.
  return CallNextHookEx(g_refuseHook, code, wParam, lParam);
}

TEST(MainWindowWithoutAControl, IsNotCreated) {
  // Messages left by earlier tests are drained first, so the WM_QUIT check below sees only this
  // window's.
  MSG earlier;  // the quit messages of the windows that earlier tests closed
  while (PeekMessageA(&earlier, nullptr, 0, 0, PM_REMOVE)) {
  }
  for (const char* refused : {"LISTBOX", WC_TABCONTROLA, "BUTTON", "STATIC"}) {
    SCOPED_TRACE(refused);
    g_refusedClass = refused;
    // Hooked on this thread only and removed right after Create, so later windows are not refused.
    g_refuseHook = SetWindowsHookExA(WH_CBT, RefuseOneClass, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_refuseHook, nullptr);
    MainWindow window;
    const bool created = window.Create(GetModuleHandleA(nullptr));
    UnhookWindowsHookEx(g_refuseHook);
    EXPECT_FALSE(created);
    EXPECT_EQ(window.Handle(), nullptr);
    MSG quit;
    // A failed creation must not post WM_QUIT.
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit message to close the error box";
  }
}

}  // namespace
}  // namespace soundboard
