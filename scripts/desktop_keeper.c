/* Holds Wine's desktop open while the environment of winenv.sh runs.
 *
 * Wine closes its desktop, and ends the explorer process that owns it, one
 * second after the last process with a window on it has ended. The next
 * program to make a window then starts a new explorer and waits for it; and
 * when that explorer fails to start (Wine now and then cannot map its first
 * memory), the program gets no display driver at all: it can create no
 * window, not even its error box. A test or benchmark that starts the program
 * more than a second after the last one ended met that as a program that
 * ended at once without a word.
 *
 * A hidden top-level window keeps this process among the desktop's users, so
 * the desktop stays for as long as it runs (Wine's server ends it with the
 * environment). It writes "ready" to its output once the window exists, and
 * ends with status 1 when it cannot make one.
 */
#include <windows.h>

static LRESULT CALLBACK KeeperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) return 0; /* a program that closes every window leaves this one */
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  WNDCLASSA windowClass = {0};
  windowClass.lpfnWndProc = KeeperProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "SoundboardDesktopKeeper";
  if (!RegisterClassA(&windowClass)) return 1;
  if (!CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, instance, NULL)) return 1;

  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &written, NULL);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
