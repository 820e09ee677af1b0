/*
 * Builds the windows the skinning tests look at and the helpers that read back what they show.
 * CreateTestWindow registers an A and a W class on its first call; both procedures send label and
 * list box colour requests through OnColour and count button clicks into one counter that
 * ButtonClicks reports. Children are made through Child in the frame's own character kind.
 * BindSkinLibrary and ReadSkinImage supply the library's entry point and a skin file, and
 * PumpMessages and WaitFor drive the thread's queue while a condition is polled; the point helpers
 * give positions counted from a window's outer top-left corner, as PixelOf reads them.
 */
#include "skin_test_windows.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

namespace soundboard {
namespace {

constexpr int kButtonId = 101;

// The returned brush paints the control's background; for the label, a hollow brush with a
// transparent background mode leaves what lies beneath visible around the red text, and every
// other message is taken as the list box's.
LRESULT OnColour(UINT message, WPARAM wParam) {
  auto dc = reinterpret_cast<HDC>(wParam);
  if (message == WM_CTLCOLORSTATIC) {  // a label drawn in the program's red over what lies beneath
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
  }
  SetTextColor(dc, RGB(0, 0, 255));  // the list's blue text on white
  SetBkColor(dc, RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

// Shared by both procedures and every test window, and never reset, so callers compare counts
// before and after.
int clicks = 0;

LRESULT CALLBACK WindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORLISTBOX) return OnColour(message, wParam);
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clicks;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK WindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORLISTBOX) return OnColour(message, wParam);
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clicks;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// For a child window the menu argument carries its control id, which BN_CLICKED notifications
// report; in the Unicode case class and text are converted with the ANSI code page so the window
// is made through the W call.
HWND Child(bool unicode, const char* windowClass, const char* text, DWORD style, DWORD exStyle, int x, int y, int w,
           int h, HWND parent, int id = 0) {
  style |= WS_CHILD | WS_VISIBLE;
  auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  if (!unicode) return CreateWindowExA(exStyle, windowClass, text, style, x, y, w, h, parent, menu, nullptr, nullptr);
  wchar_t wideClass[64], wideText[64];
  MultiByteToWideChar(CP_ACP, 0, windowClass, -1, wideClass, 64);
  MultiByteToWideChar(CP_ACP, 0, text, -1, wideText, 64);
  return CreateWindowExW(exStyle, wideClass, wideText, style, x, y, w, h, parent, menu, nullptr, nullptr);
}

}  // namespace

TestWindow CreateTestWindow(int x, int y, bool unicode) {
  static bool registered = false;
  // The flag is set before registering, so the common controls and both classes are set up on the
  // first call only.
  if (!registered) {
    registered = true;
    // ICC_TAB_CLASSES makes the SysTabControl32 class used below available.
    INITCOMMONCONTROLSEX common = {sizeof(common), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    WNDCLASSA a = {};
    a.lpfnWndProc = WindowProcA;
    a.hCursor = LoadCursor(nullptr, IDC_ARROW);
    a.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    a.lpszClassName = "SkinTestWindowA";
    RegisterClassA(&a);
    WNDCLASSW w = {};
    w.lpfnWndProc = WindowProcW;
    w.hCursor = a.hCursor;
    w.hbrBackground = a.hbrBackground;
    w.lpszClassName = L"SkinTestWindowW";
    RegisterClassW(&w);
  }
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
  TestWindow t = {};
  t.frame = unicode ? CreateWindowExW(0, L"SkinTestWindowW", L"W", style, x, y, 400, 300, nullptr, nullptr, nullptr, nullptr)
                    : CreateWindowExA(0, "SkinTestWindowA", "A", style, x, y, 400, 300, nullptr, nullptr, nullptr, nullptr);
  t.button = Child(unicode, "BUTTON", "Go", BS_PUSHBUTTON | WS_TABSTOP, 0, 10, 10, 100, 30, t.frame, kButtonId);
  t.label = Child(unicode, "STATIC", "x", SS_LEFT, 0, 10, 50, 150, 20, t.frame);
  t.list = Child(unicode, "LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 80, 150, 100,
                 t.frame);
  // Thirty items overflow the 100-pixel list, so its vertical scroll bar has something to scroll.
  for (int i = 0; i < 30; ++i) SendMessageA(t.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  t.tab = Child(unicode, "SysTabControl32", "", 0, 0, 180, 10, 200, 200, t.frame);
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("Page");
  SendMessageA(t.tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  t.tabButton = Child(unicode, "BUTTON", "In", BS_PUSHBUTTON, 0, 20, 60, 80, 30, t.tab, kButtonId + 1);
  // Sends the frame's pending WM_PAINT now instead of leaving it in the queue.
  UpdateWindow(t.frame);
  return t;
}

AttachRes BindSkinLibrary() {
  HMODULE library = LoadLibraryA("SkinH_EL.dll");
  if (!library) return nullptr;
  // Going through void* turns the FARPROC into the typed pointer; it is null when the export is
  // missing, and the library stays loaded so the pointer stays usable.
  return reinterpret_cast<AttachRes>(reinterpret_cast<void*>(GetProcAddress(library, "SkinH_AttachRes")));
}

std::vector<uint8_t> ReadSkinImage(int number) {
  const char* dir = std::getenv("SOUNDBOARD_SKIN_DIR");
  if (!dir) return {};
  char path[1024];
  // Number 10 gives "<dir>/skin10.she"; %02d pads 7 to skin07; an unset variable or unopenable
  // file yields an empty vector.
  std::snprintf(path, sizeof(path), "%s/skin%02d.she", dir, number);
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return {};
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof(buffer), file)) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  return bytes;
}

void PumpMessages(int rounds) {
  MSG message;
  for (int i = 0; i < rounds; ++i) {
    // Each round drains the queue and then sleeps 10 ms, so the default ten rounds take at least
    // 100 ms.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
  while (GetTickCount() - start < DWORD(timeoutMs)) {
    PumpMessages(1);
    if (condition()) return true;
  }
  // One last check, so a condition met right at the deadline still counts.
  return condition();
}

COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetWindowDC(hwnd);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return colour;
}

namespace {

POINT ClientOrigin(HWND hwnd) {
  RECT outer;
  GetWindowRect(hwnd, &outer);
  POINT origin = {0, 0};
  ClientToScreen(hwnd, &origin);
  return {origin.x - outer.left, origin.y - outer.top};
}

}  // namespace

POINT CaptionPoint(HWND frame) {
  RECT outer;
  GetWindowRect(frame, &outer);
  const POINT client = ClientOrigin(frame);
  // Centred across the width and half a caption height above the client top: with the client
  // starting at y 31 and a caption 23 high, y is 31 - 11 = 20.
  return {(outer.right - outer.left) / 2, client.y - GetSystemMetrics(SM_CYCAPTION) / 2};
}

POINT FramePoint(HWND frame) {
  RECT outer;
  GetWindowRect(frame, &outer);
  return {1, (outer.bottom - outer.top) / 2};
}

POINT ButtonFacePoint(HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  // For a button 30 high this gives y 22, below centred text.
  return {4, (r.bottom - r.top) * 3 / 4};
}

POINT LabelBackgroundPoint(HWND label) {
  RECT r;
  GetWindowRect(label, &r);
  return {(r.right - r.left) - 10, (r.bottom - r.top) / 2};
}

POINT EdgePoint(HWND list) {
  RECT r;
  GetWindowRect(list, &r);
  return {0, (r.bottom - r.top) / 2};
}

bool Near(COLORREF colour, COLORREF expected, int tolerance) {
  // Red, green and blue (shifts 0, 8, 16) are compared separately: (100,50,0) against (110,50,0)
  // passes at tolerance 12, a difference of 13 fails.
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

bool Near(COLORREF colour, SkinColour expected, int tolerance) {
  return Near(colour, RGB(expected.r, expected.g, expected.b), tolerance);
}

std::string Describe(COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof(text), "rgb(%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

int ButtonClicks() { return clicks; }

}  // namespace soundboard
