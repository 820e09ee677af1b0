// The least any program pays to show a window with as many controls as the
// board's, all created before the window shows, as the board's are: a
// window of the main window's size with one plain child button for each
// control of its layout, visible where the board's control is visible at the
// start (on the window or on the first tab page), hidden otherwise. No fonts,
// no tab control, no pictures, no skin. The start benchmark times it beside
// the board and notepad, so that a run shows how much of the board's start
// is the creation of its controls under that run's Wine.

#include <windows.h>

#include "app/layout.h"

namespace {

constexpr char kClassName[] = "bench_bare_controls";

// Closing the window ends the program; the benchmark kills it instead.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

void CreatePlainChild(HWND parent, const soundboard::ControlSpec& spec, int id) {
  if (spec.kind == soundboard::ControlKind::OpenFileDialog) return;  // no window of its own
  const bool shownAtStart = spec.visible && (spec.page == soundboard::kOnWindow || spec.page == 0);
  CreateWindowExA(0, "BUTTON", "", WS_CHILD | (shownAtStart ? WS_VISIBLE : 0), spec.x, spec.y, spec.width,
                  spec.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                  GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  if (!RegisterClassA(&windowClass)) return 1;

  const soundboard::WindowSpec& spec = soundboard::MainWindowSpec();
  HWND window = CreateWindowExA(0, kClassName, "bare controls", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                spec.width, spec.height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  int id = 1;
  for (const soundboard::ControlSpec& control : soundboard::WindowControls()) CreatePlainChild(window, control, id++);
  for (const soundboard::ControlSpec& control : soundboard::TabPageControls()) CreatePlainChild(window, control, id++);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
