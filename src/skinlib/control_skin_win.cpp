#include "skinlib/control_skin_win.h"

#include <commctrl.h>

#include "skinlib/gdi_win.h"
#include "skinlib/redraw_off_win.h"
#include "skinlib/skin_theme_win.h"
#include "skinlib/window_table_win.h"

namespace soundboard::skinlib {
namespace {

struct ButtonParent {
  HWND parent;
  HDC dc;
};

void ExcludeButton(HWND window, WindowSkin& skin, void* context) {
  const auto& target = *static_cast<ButtonParent*>(context);
  if (!(skin.roles & kRoleButton) || GetParent(window) != target.parent || !IsWindowVisible(window)) return;
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, target.parent, reinterpret_cast<POINT*>(&r), 2);
  ExcludeClipRect(target.dc, r.left, r.top, r.right, r.bottom);
}

// Keeps a background fill off the skinned buttons, which paint every pixel
// of their own: without it they would flash in the background first. The
// buttons are found in the library's own table: a walk over the parent's
// children asks the server about every one of them under Wine.
void ExcludeSkinnedButtons(HDC dc, HWND parent) {
  ButtonParent target = {parent, dc};
  ForEachWindowSkin(ExcludeButton, &target);
}

// --- Push buttons

void DrawButton(const DRAWITEMSTRUCT& item, const WindowSkin& skin) {
  const RECT& area = item.rcItem;
  const int w = Width(area), h = Height(area);
  if (w <= 0 || h <= 0) return;
  GdiBuffer buffer(item.hDC, w, h);
  HDC dc = buffer.Dc();
  const bool disabled = item.itemState & ODS_DISABLED;
  const bool pressed = item.itemState & ODS_SELECTED;
  const bool focused = (item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT);

  const COLORREF face = Colour(pressed ? kButtonPressed : skin.hot && !disabled ? kButtonHot : kButtonFace);
  const RECT whole = {0, 0, w, h};
  const RECT gloss = {0, 0, w, h * 2 / 5};
  FillSolid(dc, whole, face);
  if (!pressed) FillSolid(dc, gloss, Mix(face, kWhite, 35));
  FrameSolid(dc, whole, Colour(kButtonBorder));
  if (focused || skin.defaultButton) {
    const RECT inner = {1, 1, w - 1, h - 1};
    FrameSolid(dc, inner, Colour(kFocus));
  }

  wchar_t text[256];
  const int length = GetWindowTextW(item.hwndItem, text, 256);
  if (length > 0) {
    const SelectedObject font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(disabled ? kDisabledText : kButtonText));
    RECT box = {3, 3, w - 3, h - 3};
    if (pressed) OffsetRect(&box, 1, 1);
    UINT format = DT_CENTER;
    if (SendMessageW(item.hwndItem, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    if (GetWindowLongW(item.hwndItem, GWL_STYLE) & BS_MULTILINE) {
      RECT measured = box;
      DrawTextW(dc, text, length, &measured, format | DT_WORDBREAK | DT_CALCRECT);
      OffsetRect(&box, 0, (Height(box) - Height(measured)) / 2);
      format |= DT_WORDBREAK;
    } else {
      format |= DT_SINGLELINE | DT_VCENTER;
    }
    DrawTextW(dc, text, length, &box, format);
  }
  buffer.CopyTo(item.hDC, area.left, area.top);
}

// --- Scroll bar and list box edge

void PaintArrow(HDC dc, const RECT& button, bool up, bool enabled) {
  FillSolid(dc, button, Colour(kButtonFace));
  FrameSolid(dc, button, Colour(kButtonBorder));
  const COLORREF glyph = Colour(enabled ? kButtonText : kDisabledText);
  const int size = (Width(button) < Height(button) ? Width(button) : Height(button)) / 4;
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  for (int row = 0; row < size; ++row) {
    const int y = up ? cy - size / 2 + row : cy + size / 2 - row;
    const RECT line = {cx - row, y, cx + row + 1, y + 1};
    FillSolid(dc, line, glyph);
  }
}

// The thumb is placed from the scroll information: the thumb size that
// GetScrollBarInfo reports is not to be trusted on every system.
void PaintVerticalScrollBar(HWND hwnd, HDC dc, const RECT& bar) {
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  if (2 * arrow > Height(bar)) arrow = Height(bar) / 2;
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd, SB_VERT, &info);
  const int range = info.nMax - info.nMin + 1;
  const bool scrollable = info.nPage > 0 && range > int(info.nPage) && IsWindowEnabled(hwnd);

  const RECT up = {bar.left, bar.top, bar.right, bar.top + arrow};
  const RECT down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  const RECT track = {bar.left, up.bottom, bar.right, down.top};
  FillSolid(dc, track, Colour(kScrollTrack));
  PaintArrow(dc, up, true, scrollable);
  PaintArrow(dc, down, false, scrollable);
  if (!scrollable) return;

  const int trackLength = Height(track);
  int thumb = trackLength * int(info.nPage) / range;
  const int minimum = arrow / 2 > 6 ? arrow / 2 : 6;
  if (thumb < minimum) thumb = minimum;
  if (thumb > trackLength) return;
  const int travel = range - int(info.nPage);
  const int offset = travel > 0 ? (trackLength - thumb) * (info.nPos - info.nMin) / travel : 0;
  const RECT knob = {track.left + 1, track.top + offset, track.right - 1, track.top + offset + thumb};
  FillSolid(dc, knob, Colour(kScrollThumb));
  FrameSolid(dc, knob, Mix(Colour(kScrollThumb), kBlack, 30));
}

// Paints the list box's whole non-client area. False when the list box has a
// horizontal scroll bar, which the library does not draw.
bool PaintListFrame(HWND hwnd) {
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL) return false;
  if (!IsWindowVisible(hwnd)) return true;
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -outer.left, -outer.top);
  const int w = Width(outer), h = Height(outer);

  {
    const NonClientPaint paint(hwnd, w, h, client);
    HDC dc = paint.Dc();
    const RECT whole = {0, 0, w, h};
    FillSolid(dc, whole, Mix(Colour(kListEdge), kWhite, 60));
    FrameSolid(dc, whole, Colour(kListEdge));
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    if (GetScrollBarInfo(hwnd, OBJID_VSCROLL, &bar) &&
        !(bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
      OffsetRect(&bar.rcScrollBar, -outer.left, -outer.top);
      PaintVerticalScrollBar(hwnd, dc, bar.rcScrollBar);
    }
  }
  return true;
}

// Messages after which a list box may have drawn its scroll bar itself.
bool MayDrawScrollBar(UINT message) {
  switch (message) {
    case WM_VSCROLL: case WM_MOUSEWHEEL: case WM_KEYDOWN: case WM_SIZE: case WM_ENABLE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_TIMER:
    case WM_SETREDRAW: case WM_WINDOWPOSCHANGED:
    case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT:
    case LB_SETTOPINDEX: case LB_SETCURSEL: case LB_SETCOUNT: case LB_SETITEMHEIGHT:
      return true;
    default:
      return false;
  }
}

// --- Tab control

void PaintTab(HWND hwnd, HDC target) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  GdiBuffer buffer(target, client.right, client.bottom);
  HDC dc = buffer.Dc();
  PaintBackground(dc, hwnd, client);

  const int count = int(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = int(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
  RECT page = client;
  RECT header;
  if (count > 0 && SendMessageW(hwnd, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header))) page.top = header.bottom;
  FrameSolid(dc, page, Colour(kButtonBorder));

  const SelectedObject font(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < count; ++i) {
    RECT tab;
    if (!SendMessageW(hwnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab))) continue;
    if (i == selected) {
      tab.top -= 2;
      tab.bottom += 1;  // joins the page
      PaintBackground(dc, hwnd, tab);
    } else {
      FillSolid(dc, tab, Colour(kButtonFace));
    }
    const RECT lines[3] = {{tab.left, tab.top, tab.left + 1, tab.bottom},
                           {tab.left, tab.top, tab.right, tab.top + 1},
                           {tab.right - 1, tab.top, tab.right, tab.bottom}};
    for (const RECT& line : lines) FillSolid(dc, line, Colour(kButtonBorder));

    wchar_t text[128] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(hwnd, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    SetTextColor(dc, Colour(kButtonText));
    DrawTextW(dc, item.pszText, -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  const int saved = SaveDC(target);
  ExcludeSkinnedButtons(target, hwnd);
  buffer.CopyTo(target, 0, 0);
  RestoreDC(target, saved);
}

// --- Colours of children

bool IsSystemBrush(HBRUSH brush) {
  return brush == GetSysColorBrush(COLOR_BTNFACE) || brush == GetSysColorBrush(COLOR_WINDOW);
}

// Static texts, buttons and dialogs get the skin's background, aligned with
// the window's; a text colour the program set is kept; a brush of its own
// that the program gave (not a system colour, not the hollow brush) is kept
// whole.
LRESULT AnswerColour(const WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT given = CallOriginal(skin.original, hwnd, message, wParam, lParam);
  auto brush = reinterpret_cast<HBRUSH>(given);
  const bool hollow = brush == GetStockObject(HOLLOW_BRUSH);
  if (brush && !hollow && !IsSystemBrush(brush)) return given;
  auto dc = reinterpret_cast<HDC>(wParam);
  if (!hollow) SetTextColor(dc, Colour(kText));
  SetBkMode(dc, TRANSPARENT);
  AlignBackground(dc, reinterpret_cast<HWND>(lParam));
  return reinterpret_cast<LRESULT>(BackgroundBrush());
}

}  // namespace

namespace {

// Only a push button: one the host has made something else since stays so.
void TurnOwnerDraw(HWND button) {
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    SetWindowLongW(button, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
  }
}

}  // namespace

void TurnOwnerDrawOnceShown(HWND button) {
  if (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) TurnOwnerDraw(button);
}

bool HandleButtonMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CREATE:
      result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
      TurnOwnerDrawOnceShown(hwnd);
      return true;
    // The ways a hidden button comes into view, and its paint as the last
    // word: it is drawn by its parent from its first appearance on.
    case WM_SHOWWINDOW:
      if (wParam) TurnOwnerDraw(hwnd);
      return false;
    case WM_WINDOWPOSCHANGING:
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) TurnOwnerDraw(hwnd);
      return false;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      TurnOwnerDraw(hwnd);
      return false;
    case WM_MOUSEMOVE:
      if (!skin.hot) {
        skin.hot = true;
        TRACKMOUSEEVENT leave = {sizeof(leave), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&leave);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return false;
    case WM_MOUSELEAVE:
      if (skin.hot) {
        skin.hot = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return false;
    case BM_SETSTYLE: {
      const DWORD type = wParam & BS_TYPEMASK;
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {  // no longer a push button: no longer ours
        skin.roles &= ~kRoleButton;
        return false;
      }
      skin.defaultButton = type == BS_DEFPUSHBUTTON;
      result = CallOriginal(skin.original, hwnd, message, (wParam & ~BS_TYPEMASK) | BS_OWNERDRAW, lParam);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return true;
    }
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button takes the second press of a double click for a
      // double click and sends no click; a push button takes it for a press.
      // Two quick clicks on a skinned button are two clicks, as before.
      result = CallOriginal(skin.original, hwnd, WM_LBUTTONDOWN, wParam, lParam);
      return true;
    case WM_GETDLGCODE:  // what the dialog manager asks of a push button
      result = DLGC_BUTTON | (skin.defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_SETTEXT:
    case WM_ENABLE:
      result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return true;
    default:
      return false;
  }
}

bool HandleListBoxMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_NCPAINT) {
    result = 0;
    return PaintListFrame(hwnd);
  }
  if (message == WM_NCMOUSEMOVE || message == WM_NCMOUSELEAVE) {
    // A visual style's scroll bar lights up under the pointer; the skin's
    // stays as it is.
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL) return false;  // not the skin's to draw
    result = CallWithRedrawOff(skin.original, hwnd, message, wParam, lParam);
    return true;
  }
  if (!MayDrawScrollBar(message)) return false;
  result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
  PaintListFrame(hwnd);
  return true;
}

bool HandleTabMessage(WindowSkin&, HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PRINTCLIENT:
      PaintTab(hwnd, reinterpret_cast<HDC>(wParam));
      result = 0;
      return true;
    case WM_PAINT: {
      if (wParam) {
        PaintTab(hwnd, reinterpret_cast<HDC>(wParam));
      } else {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintTab(hwnd, dc);
        EndPaint(hwnd, &paint);
      }
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

bool HandleContainerMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const WindowSkin* button = item->CtlType == ODT_BUTTON ? FindWindowSkin(item->hwndItem) : nullptr;
      if (!button || !(button->roles & kRoleButton)) return false;
      DrawButton(*item, *button);
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      result = AnswerColour(skin, hwnd, message, wParam, lParam);
      return true;
    case WM_ERASEBKGND: {
      if (!(skin.roles & kRoleBackground)) return false;
      auto dc = reinterpret_cast<HDC>(wParam);
      RECT client;
      GetClientRect(hwnd, &client);
      const int saved = SaveDC(dc);
      ExcludeSkinnedButtons(dc, hwnd);
      PaintBackground(dc, hwnd, client);
      RestoreDC(dc, saved);
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace soundboard::skinlib
