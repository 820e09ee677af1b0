/*
 * Paints a captioned window's whole non-client area with the skin's colours, and runs the caption
 * buttons itself instead of leaving them to the system. HandleFrameMessage answers the frame's
 * paint requests with PaintFrame. PaintFrame lays out the caption and buttons from the window's
 * styles and system metrics (LayOut) and draws them through DrawFrame. Messages whose default
 * handling would draw the system's frame are passed on with redraw switched off, and a repaint
 * follows them. The hover, press and activation state of the buttons lives in the window's
 * WindowSkin record. PrepareFrame switches the compositor's own frame drawing off for a window.
 */
#include "skinlib/frame_skin_win.h"

#include "skinlib/gdi_win.h"
#include "skinlib/redraw_off_win.h"
#include "skinlib/skin_theme_win.h"
#include "skinlib/window_table_win.h"

namespace soundboard::skinlib {
namespace {

// Undocumented: a visual style's requests to draw the caption and the frame,
// which the default procedure answers with the style's own.
constexpr UINT kThemeCaptionMessage = 0xAE;
constexpr UINT kThemeFrameMessage = 0xAF;
constexpr DWORD kNonClientRenderingPolicy = 2;  // DWMWA_NCRENDERING_POLICY
constexpr int kNonClientRenderingDisabled = 1;  // DWMNCRP_DISABLED


// Where the parts of the non-client area lie, in window coordinates.
struct FrameLayout {
  int width, height;
  RECT client;
  RECT caption;
  RECT buttons[3];  // by CaptionButton
  bool shown[3];
  bool enabled[3];
};

// The skin draws only windows with a full caption, no menu bar and not minimised. For any other
// window HandleFrameMessage passes every message on and RepaintFrame does nothing, so a window
// that gains a menu or is minimised gets the system's frame back.
bool FrameApplies(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && !GetMenu(hwnd) && !IsIconic(hwnd);
}

FrameLayout LayOut(HWND hwnd) {
  FrameLayout layout = {};
  RECT outer;
  GetWindowRect(hwnd, &outer);
  layout.width = Width(outer);
  layout.height = Height(outer);
  GetClientRect(hwnd, &layout.client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&layout.client), 2);
  // The client rectangle goes from client to screen coordinates, then to window coordinates, whose
  // origin is the frame's top-left corner.
  OffsetRect(&layout.client, -outer.left, -outer.top);

  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
  const bool tool = exStyle & WS_EX_TOOLWINDOW;
  const int edge = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CYEDGE) : 0;
  const int captionHeight = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  const int bottom = layout.client.top - edge;
  // The border is what lies above the caption, clamped at 0. With client.top 30, no client edge
  // and a caption height of 23, border is 7 and the caption is {7, 7, width - 7, 29}.
  const int border = bottom - captionHeight > 0 ? bottom - captionHeight : 0;
  layout.caption = {border, border, layout.width - border, bottom - 1};

  const int buttonWidth = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  const int buttonHeight = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
  const int top = layout.caption.top + (Height(layout.caption) - buttonHeight) / 2;
  int right = layout.caption.right - 2;
  for (int b = kCloseButton; b <= kMinimizeButton; ++b) {
    // Buttons are placed from the caption's right edge leftwards, in the order of their numbers.
    // The close button ends 2 pixels inside the edge and keeps 2 more pixels of gap before the
    // next. With right 300 and a width of 16, close spans 282 to 298 and the next button spans 264
    // to 280.
    layout.buttons[b] = {right - buttonWidth, top, right, top + buttonHeight};
    right -= buttonWidth + (b == kCloseButton ? 2 : 0);
  }
  const bool system = style & WS_SYSMENU;
  // Minimise and maximise are shown together when either box style is set, and the missing one is
  // greyed through enabled. Tool windows show only close.
  const bool boxes = system && !tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  layout.shown[kCloseButton] = system;
  layout.shown[kMaximizeButton] = layout.shown[kMinimizeButton] = boxes;
  // Close is disabled by the class style CS_NOCLOSE, not by the window menu.
  layout.enabled[kCloseButton] = !(GetClassLongW(hwnd, GCL_STYLE) & CS_NOCLOSE);
  layout.enabled[kMaximizeButton] = style & WS_MAXIMIZEBOX;
  layout.enabled[kMinimizeButton] = style & WS_MINIMIZEBOX;
  return layout;
}

// Hit-tests a screen point against the shown buttons, in window coordinates. Returns
// kNoCaptionButton outside them.
int8_t ButtonAt(HWND hwnd, POINT screen) {
  const FrameLayout layout = LayOut(hwnd);
  RECT outer;
  GetWindowRect(hwnd, &outer);
  const POINT p = {screen.x - outer.left, screen.y - outer.top};
  for (int8_t b = kCloseButton; b <= kMinimizeButton; ++b) {
    if (layout.shown[b] && PtInRect(&layout.buttons[b], p)) return b;
  }
  return kNoCaptionButton;
}

int8_t ButtonOfHitCode(WPARAM code) {
  switch (code) {
    case HTCLOSE: return kCloseButton;
    case HTMAXBUTTON: return kMaximizeButton;
    case HTMINBUTTON: return kMinimizeButton;
    default: return kNoCaptionButton;
  }
}

// The inverse of ButtonOfHitCode, indexed by the button that ButtonAt returns, so its order must
// follow the CaptionButton numbering.
const LRESULT kHitCodes[3] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON};

// The short casts sign-extend each word, so a point left of or above the primary screen keeps its
// negative coordinate (0xFFF6 becomes -10).
POINT PointOf(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

// An active caption with a loaded gloss texture gets the texture's first column, stretched over
// the whole band through a one-pixel-wide top-down DIB (negative height). Otherwise the band is a
// row-by-row ramp from a lightened base colour towards the base. gloss.height must not exceed
// kMaxTextureSide, the size of column.
void PaintCaptionBand(HDC dc, const RECT& caption, bool active) {
  const SkinTexture& gloss = CurrentSkin().gloss;
  if (active && gloss.width) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -gloss.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    DWORD column[kMaxTextureSide];
    for (unsigned y = 0; y < gloss.height; ++y) {
      const SkinColour c = gloss.At(0, y);
      column[y] = DWORD(c.r) << 16 | DWORD(c.g) << 8 | c.b;
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, caption.left, caption.top, Width(caption), Height(caption), 0, 0, 1, gloss.height, column,
                  &info, DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  const COLORREF base = Colour(active ? kCaptionActive : kCaptionInactive);
  // At least 1, so an empty caption never divides by zero.
  const int height = Height(caption) > 0 ? Height(caption) : 1;
  for (int y = caption.top; y < caption.bottom; ++y) {
    const RECT row = {caption.left, y, caption.right, y + 1};
    FillSolid(dc, row, Mix(Mix(base, kWhite, 25), base, (y - caption.top) * 200 / height));
  }
}

// Draws the glyph in a centred square half the size of the button's smaller side. zoomed changes
// only the maximise glyph, to two overlapping boxes.
void PaintGlyph(HDC dc, const RECT& r, int8_t button, bool zoomed, COLORREF colour) {
  const int w = Width(r), h = Height(r);
  const int size = (w < h ? w : h) / 2;
  const int left = r.left + (w - size) / 2, top = r.top + (h - size) / 2;
  if (button == kCloseButton) {
    for (int i = 0; i < size; ++i) {
      const RECT a = {left + i, top + i, left + i + 2, top + i + 1};
      const RECT b = {left + size - i - 2, top + i, left + size - i, top + i + 1};
      FillSolid(dc, a, colour);
      FillSolid(dc, b, colour);
    }
  } else if (button == kMinimizeButton) {
    const RECT bar = {left, top + size - 2, left + size, top + size};
    FillSolid(dc, bar, colour);
  } else if (zoomed) {
    const RECT back = {left + 2, top, left + size, top + size - 2};
    const RECT front = {left, top + 2, left + size - 2, top + size};
    FrameSolid(dc, back, colour);
    // The front box is filled before it is framed, so that it hides the back box's lines behind
    // it.
    FillSolid(dc, front, Colour(kCaptionButton));
    FrameSolid(dc, front, colour);
  } else {
    const RECT box = {left, top, left + size, top + size};
    const RECT lid = {left, top + 1, left + size, top + 2};
    FrameSolid(dc, box, colour);
    FillSolid(dc, lid, colour);
  }
}

// Falls back from the window's small icon to its big one, then to the class's small and big icons.
// Returns null when none is set, and the title then starts right after the left margin.
HICON SmallIconOf(HWND hwnd) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
  return icon;
}

// The whole frame into dc, in window coordinates; the client area is filled
// with the frame colour too.
void DrawFrame(HDC dc, HWND hwnd, const WindowSkin& skin, const FrameLayout& layout) {
  const RECT whole = {0, 0, layout.width, layout.height};
  FillSolid(dc, whole, Colour(kFrame));
  FrameSolid(dc, whole, Mix(Colour(kFrame), kBlack, 35));
  RECT caption = layout.caption;
  PaintCaptionBand(dc, caption, skin.active);

  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  caption.left += 4;
  // Tool windows and windows without a window menu show no icon. When an icon is drawn, the
  // title's left edge moves past it.
  if ((style & WS_SYSMENU) && !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
    if (HICON icon = SmallIconOf(hwnd)) {
      const int size = GetSystemMetrics(SM_CXSMICON);
      DrawIconEx(dc, caption.left, caption.top + (Height(caption) - size) / 2, icon, size, size, 0, nullptr,
                 DI_NORMAL);
      caption.left += size + 4;
    }
  }
  for (int8_t b = kCloseButton; b <= kMinimizeButton; ++b) {
    if (!layout.shown[b]) continue;
    // The title's right edge stops 4 pixels before the leftmost shown button.
    if (layout.buttons[b].left - 4 < caption.right) caption.right = layout.buttons[b].left - 4;
    const bool pressed = skin.trackedButton == b && skin.trackedInside;
    // A button lights up under the pointer only while no button is being pressed, and only when it
    // is enabled. A tracked button looks pressed only while the pointer is still on it.
    const bool hot = skin.trackedButton == kNoCaptionButton && skin.hotButton == b && layout.enabled[b];
    const COLORREF face = pressed ? Mix(Colour(kCaptionButton), kBlack, 25)
                                  : Colour(hot ? kCaptionButtonHot : kCaptionButton);
    FillSolid(dc, layout.buttons[b], face);
    FrameSolid(dc, layout.buttons[b], Mix(face, kBlack, 30));
    const COLORREF glyph = layout.enabled[b] ? Colour(kCaptionGlyph) : Mix(Colour(kCaptionGlyph), face, 60);
    PaintGlyph(dc, layout.buttons[b], b, IsZoomed(hwnd), glyph);
  }

  wchar_t title[256];
  const int length = GetWindowTextW(hwnd, title, 256);
  if (length > 0) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    {
      const SelectedObject selected(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, Colour(skin.active ? kCaptionText : kCaptionTextInactive));
      DrawTextW(dc, title, length, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    DeleteObject(font);
  }
}

void PaintFrame(HWND hwnd, const WindowSkin& skin) {
  const FrameLayout layout = LayOut(hwnd);
  if (layout.width <= 0 || layout.height <= 0) return;
  const NonClientPaint paint(hwnd, layout.width, layout.height, layout.client);
  DrawFrame(paint.Dc(), hwnd, skin, layout);
}

// WM_PRINT (PrintWindow and the like): the frame drawn into the caller's DC,
// the rest of the request left to the window.
LRESULT PrintFrame(const WindowSkin& skin, HWND hwnd, HDC dc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
  if (flags & PRF_NONCLIENT) {
    const FrameLayout layout = LayOut(hwnd);
    if (layout.width > 0 && layout.height > 0) DrawFrame(dc, hwnd, skin, layout);
  }
  // The flags handled here are taken off, so the window's own procedure never draws the system's
  // frame over this one. With nothing left, the call is skipped and 0 is returned.
  const LPARAM rest = flags & ~(PRF_NONCLIENT | PRF_CHECKVISIBLE);
  return rest ? CallOriginal(skin.original, hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), rest) : 0;
}

// The frame painted again once the window's own procedure has had a
// message: the window may have ended, and its record with it, or lost its
// frame (minimised, say).
void RepaintFrame(HWND hwnd) {
  const WindowSkin* skin = FindWindowSkin(hwnd);
  if (skin && FrameApplies(hwnd)) PaintFrame(hwnd, *skin);
}

// Sends the standard system command, so the window reacts as it does to the system's own buttons.
// Maximise becomes restore on a zoomed window.
void RunCaptionButton(HWND hwnd, int8_t button) {
  WPARAM command = SC_CLOSE;
  if (button == kMinimizeButton) command = SC_MINIMIZE;
  if (button == kMaximizeButton) command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessageW(hwnd, WM_SYSCOMMAND, command, 0);
}

}  // namespace

// Looks up DwmSetWindowAttribute once per process and, when it is present, turns the compositor's
// non-client rendering off for hwnd, so that no compositor frame is drawn over the painted one.
// dwmapi.dll stays loaded, and a failed lookup is not tried again.
void PrepareFrame(HWND hwnd) {
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  static SetAttribute setAttribute = nullptr;
  static bool looked = false;
  if (!looked) {
    looked = true;
    // The desktop compositor, optional: from the system folder only, never a
    // dwmapi.dll beside the host (see src/platform/system_libraries_win.h);
    // without it, or without the export, the frame is painted all the same.
    if (HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      setAttribute = reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    }
  }
  if (setAttribute) {
    const int policy = kNonClientRenderingDisabled;
    setAttribute(hwnd, kNonClientRenderingPolicy, &policy, sizeof(policy));
  }
}

bool HandleFrameMessage(WindowSkin& skin, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!FrameApplies(hwnd)) return false;
  switch (message) {
    case WM_NCPAINT:
    case kThemeCaptionMessage:
    case kThemeFrameMessage:
      PaintFrame(hwnd, skin);
      result = 0;
      return true;
    case WM_PRINT:
      result = PrintFrame(skin, hwnd, reinterpret_cast<HDC>(wParam), lParam);
      return true;
    case WM_NCACTIVATE:
      // -1 asks the default procedure to leave the frame as it is; with a
      // visual style it is ignored, and only the redraw switched off keeps
      // the style's caption off the screen.
      skin.active = wParam != 0;
      // active is set before the call, so the repaint after it already shows the new state.
      result = CallWithRedrawOff(skin.original, hwnd, message, wParam, -1);
      RepaintFrame(hwnd);
      return true;
    case WM_SETTEXT:  // the default procedure paints the caption with the new title
    case WM_SETICON:  // or the new icon
      // Redraw is off while the default procedure would draw the caption with the new title or
      // icon; the skin's frame is then drawn in its place.
      result = CallWithRedrawOff(skin.original, hwnd, message, wParam, lParam);
      RepaintFrame(hwnd);
      return true;
    case WM_NCMOUSEMOVE: {  // a visual style's default procedure hot-tracks its caption buttons
      const int8_t button = ButtonAt(hwnd, PointOf(lParam));
      const bool changed = button != skin.hotButton;
      if (changed) {
        skin.hotButton = button;
        // TME_NONCLIENT asks for WM_NCMOUSELEAVE, which clears the hot button. The request is made
        // only when the hot button changes.
        TRACKMOUSEEVENT leave = {sizeof(leave), TME_LEAVE | TME_NONCLIENT, hwnd, 0};
        TrackMouseEvent(&leave);
      }
      result = CallWithRedrawOff(skin.original, hwnd, message, wParam, lParam);
      if (changed) RepaintFrame(hwnd);
      return true;
    }
    case WM_NCMOUSELEAVE: {  // and draws the hot one back to normal
      const bool changed = skin.hotButton != kNoCaptionButton;
      skin.hotButton = kNoCaptionButton;
      result = CallWithRedrawOff(skin.original, hwnd, message, wParam, lParam);
      if (changed) RepaintFrame(hwnd);
      return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      const int8_t button = ButtonOfHitCode(wParam);
      if (button != kNoCaptionButton) {  // ours, never the default procedure's
        // A press on a disabled button is swallowed without effect. On an enabled one the window
        // captures the mouse, so the following moves and the release arrive as client messages,
        // even when the pointer is off the window.
        if (LayOut(hwnd).enabled[button]) {
          skin.trackedButton = button;
          skin.trackedInside = true;
          SetCapture(hwnd);
          PaintFrame(hwnd, skin);
        }
        result = 0;
        return true;
      }
      // Elsewhere on the frame: a move or the window menu, each a modal loop.
      result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
      // The modal loop may have drawn the system's frame, so the skin's frame is painted again
      // after it.
      RepaintFrame(hwnd);
      return true;
    }
    case WM_SYSCOMMAND:  // the window menu (Wine paints the icon pressed), moving, minimising, restoring
      result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
      RepaintFrame(hwnd);
      return true;
    case WM_NCHITTEST: {
      result = CallOriginal(skin.original, hwnd, message, wParam, lParam);
      const int8_t button = ButtonAt(hwnd, PointOf(lParam));
      if (button != kNoCaptionButton) {
        // The skin's buttons win over the default answer. The spots where the system keeps its own
        // buttons are reported as caption, so dragging there moves the window instead of pressing
        // a button that is not drawn.
        result = kHitCodes[button];
      } else if (result == HTCLOSE || result == HTMAXBUTTON || result == HTMINBUTTON || result == HTHELP) {
        result = HTCAPTION;  // where the system would have its buttons, ours show the caption
      }
      return true;
    }
    case WM_MOUSEMOVE: {
      if (skin.trackedButton == kNoCaptionButton) return false;
      POINT p = PointOf(lParam);
      // During capture the point arrives in client coordinates, but ButtonAt needs screen
      // coordinates.
      ClientToScreen(hwnd, &p);
      const bool inside = ButtonAt(hwnd, p) == skin.trackedButton;
      if (inside != skin.trackedInside) {
        skin.trackedInside = inside;
        PaintFrame(hwnd, skin);
      }
      result = 0;
      return true;
    }
    case WM_LBUTTONUP: {
      if (skin.trackedButton == kNoCaptionButton) return false;
      const int8_t button = skin.trackedButton;
      const bool inside = skin.trackedInside;
      // Tracking ends before ReleaseCapture, so the WM_CAPTURECHANGED it sends finds nothing to
      // cancel. It also ends before RunCaptionButton, after which SC_CLOSE may have ended the
      // window, and its record with it.
      skin.trackedButton = kNoCaptionButton;
      ReleaseCapture();
      PaintFrame(hwnd, skin);
      if (inside) RunCaptionButton(hwnd, button);
      result = 0;
      return true;
    }
    case WM_CAPTURECHANGED:
      // lParam names the window taking the capture. When another window takes it, the press is
      // abandoned without running the button, and the message still goes on to the window's own
      // procedure.
      if (skin.trackedButton != kNoCaptionButton && reinterpret_cast<HWND>(lParam) != hwnd) {
        skin.trackedButton = kNoCaptionButton;
        PaintFrame(hwnd, skin);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace soundboard::skinlib
