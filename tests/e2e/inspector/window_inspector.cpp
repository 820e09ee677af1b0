// Reads the program's window from the outside, as an accessibility tool
// would, for the end-to-end tests: where its controls are and what its list
// box holds. Texts are asked in UTF-16, which crosses process boundaries
// intact whatever the code page of either process, and printed as the hex
// bytes of their UTF-8, one record per line.
//
//   window_inspector.exe controls   class caption-hex left top width height visible
//   window_inspector.exe items      selection, then per item: text-hex and its
//                                   screen rectangle left top right bottom
//   window_inspector.exe enabled    1 when the window takes input, 0 while
//                                   a modal dialog holds it disabled
//   window_inspector.exe focus      the class and text-hex of the window
//                                   that has the keyboard focus in the
//                                   foreground window (exit 3 when none has it)
//   window_inspector.exe clip HEX   puts the text (its UTF-8 in hex) on the
//                                   clipboard, for a paste
//   window_inspector.exe message    the texts of the visible message box, one
//                                   text-hex per line (exit 3 when none shows)
//   window_inspector.exe stack      the visible top-level windows, topmost first:
//                                   title-hex always-on-top foreground
//   window_inspector.exe style      the visual style of the prefix's user: 1 and
//                                   the style's file when one is on, else 0
//   window_inspector.exe serve      reads one of those commands per line from
//                                   standard input and answers each with its
//                                   records and a line ".", or "! code" when
//                                   it fails; one process serves a whole test
//                                   run instead of a Wine start per question

#include <windows.h>
#include <uxtheme.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kWindowClass[] = "SoundboardMainWindow";

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof(digits), "%02x", c);
    out += digits;
  }
  return out.empty() ? "-" : out;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  std::string text(wide.size() * 3, '\0');
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), int(text.size()), nullptr, nullptr);
  text.resize(length > 0 ? size_t(length) : 0);
  return text;
}

// The window's text as the system keeps it.
std::string TextOf(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return Utf8(text);
}

// The text the window holds now, as it answers WM_GETTEXT (an edit box's
// typed text is not what the system keeps as its window text).
std::string CurrentTextOf(HWND hwnd) {
  std::wstring wide(size_t(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  wide.resize(size_t(SendMessageW(hwnd, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()))));
  return Utf8(wide);
}

BOOL CALLBACK PrintControl(HWND hwnd, LPARAM) {
  char windowClass[64] = {};
  GetClassNameA(hwnd, windowClass, sizeof(windowClass));
  RECT r;
  GetWindowRect(hwnd, &r);
  std::printf("%s %s %ld %ld %ld %ld %d\n", windowClass, Hex(TextOf(hwnd)).c_str(), r.left, r.top,
              r.right - r.left, r.bottom - r.top, IsWindowVisible(hwnd) ? 1 : 0);
  return TRUE;
}

BOOL CALLBACK FindListBox(HWND hwnd, LPARAM found) {
  char windowClass[64] = {};
  GetClassNameA(hwnd, windowClass, sizeof(windowClass));
  if (lstrcmpiA(windowClass, "ListBox") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

int PrintItems(HWND window) {
  HWND list = nullptr;
  EnumChildWindows(window, FindListBox, reinterpret_cast<LPARAM>(&list));
  if (!list) return 2;
  std::printf("%ld\n", static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring wide(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    wide.resize(size_t(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()))));
    const std::string text = Utf8(wide);
    RECT r = {};
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%s %ld %ld %ld %ld\n", Hex(text).c_str(), r.left, r.top, r.right, r.bottom);
  }
  return 0;
}

BOOL CALLBACK PrintText(HWND hwnd, LPARAM) {
  std::printf("%s\n", Hex(TextOf(hwnd)).c_str());
  return TRUE;
}

BOOL CALLBACK FindMessageBox(HWND hwnd, LPARAM found) {
  char windowClass[64] = {};
  GetClassNameA(hwnd, windowClass, sizeof(windowClass));
  if (!IsWindowVisible(hwnd) || lstrcmpA(windowClass, "#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

int PrintMessageBox() {
  HWND box = nullptr;
  EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return 3;
  EnumChildWindows(box, PrintText, 0);
  return 0;
}

BOOL CALLBACK PrintTopLevel(HWND hwnd, LPARAM) {
  if (!IsWindowVisible(hwnd)) return TRUE;
  const bool onTop = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("%s %d %d\n", Hex(TextOf(hwnd)).c_str(), onTop ? 1 : 0, GetForegroundWindow() == hwnd ? 1 : 0);
  return TRUE;
}

int PutOnClipboard(const std::string& hex) {
  std::string text;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) text.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size_t(wideLength) * sizeof(wchar_t));
  if (!memory) return 2;
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, static_cast<wchar_t*>(GlobalLock(memory)), wideLength);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return 2;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(memory);
  return placed ? 0 : 2;
}

int PrintFocus() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return 3;
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) || !info.hwndFocus) return 3;
  char windowClass[64] = {};
  GetClassNameA(info.hwndFocus, windowClass, sizeof(windowClass));
  std::printf("%s %s\n", windowClass, Hex(CurrentTextOf(info.hwndFocus)).c_str());
  return 0;
}

int PrintVisualStyle() {
  wchar_t file[MAX_PATH] = {};
  if (!IsThemeActive() || FAILED(GetCurrentThemeName(file, MAX_PATH, nullptr, 0, nullptr, 0))) {
    std::printf("0\n");
    return 0;
  }
  char path[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, file, -1, path, sizeof(path), nullptr, nullptr);
  std::printf("1 %s\n", Hex(path).c_str());
  return 0;
}

// 0 when the command was answered; 2 for an unknown command or a missing list
// box, 3 when the program's window (or, for "message", a message box) is not
// there.
int Answer(const std::string& command) {
  if (command == "message") return PrintMessageBox();
  if (command == "focus") return PrintFocus();
  if (command.rfind("clip ", 0) == 0) return PutOnClipboard(command.substr(5));
  if (command == "style") return PrintVisualStyle();
  HWND window = FindWindowA(kWindowClass, nullptr);
  if (!window) return 3;
  if (command == "controls") {
    PrintControl(window, 0);
    EnumChildWindows(window, PrintControl, 0);
    return 0;
  }
  if (command == "items") return PrintItems(window);
  if (command == "enabled") {
    std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
    return 0;
  }
  if (command == "stack") {
    EnumWindows(PrintTopLevel, 0);  // in stacking order, from the top
    return 0;
  }
  return 2;
}

int Serve() {
  char line[4096];
  while (std::fgets(line, sizeof(line), stdin)) {
    std::string command(line);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    const int code = Answer(command);
    if (code == 0) {
      std::printf(".\n");
    } else {
      std::printf("! %d\n", code);
    }
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  if (command == "serve") return Serve();
  return Answer(command);
}
