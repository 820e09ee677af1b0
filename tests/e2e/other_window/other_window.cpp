// Another program's top-level window for the end-to-end tests: a plain
// window filled with one colour, under a title of the test's choosing, that
// lives until it is closed or its process ends.
//
//   other_window.exe TITLE LEFT TOP WIDTH HEIGHT

#include <windows.h>

#include <cstdlib>

namespace {

constexpr COLORREF kFill = RGB(255, 0, 255);  // found nowhere on the board

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 6) return 2;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = CreateSolidBrush(kFill);
  windowClass.lpszClassName = "SoundboardTestOtherWindow";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, __argv[1], WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                std::atoi(__argv[2]), std::atoi(__argv[3]), std::atoi(__argv[4]),
                                std::atoi(__argv[5]), nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
