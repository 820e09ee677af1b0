// A small window with one button whose click plays a file through the
// program's Player, as a sound cell does, or with --playsound through the
// system's PlaySoundA (asynchronous, cutting the sound before), the peer.
// Prints "clock <seconds>" at start and "play <seconds before Play> <seconds
// after Play>" on each click; ends when its standard input closes.
// Usage: bench_click_window [--playsound] FILE

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "bench_clock.h"
#include "click_window.h"
#include "sound/player.h"
#include "sound/system_audio_stream.h"

namespace soundboard {
namespace {

constexpr int kButtonId = 1;

struct App {
  std::string path;
  bool playSound = false;
  std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
  Player player{*streams};
};
App* app = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
    const double before = SecondsNow();
    if (app->playSound) {
      PlaySoundA(app->path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    } else {
      app->player.Play({app->path}, 1);
    }
    const double after = SecondsNow();
    Report("play %.6f %.6f\n", before, after);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace
}  // namespace soundboard

int main(int argc, char** argv) {
  using namespace soundboard;
  const bool playSound = argc == 3 && std::string(argv[1]) == "--playsound";
  if (argc != 2 && !playSound) {
    std::fprintf(stderr, "usage: bench_click_window [--playsound] FILE\n");
    return 2;
  }
  App state;
  state.path = argv[argc - 1];
  state.playSound = playSound;
  app = &state;

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClickWindowTitle;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA(kClickWindowTitle, kClickWindowTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                              100, 100, 240, 160, nullptr, nullptr, instance, nullptr);
  // The button fills the client area, so a click anywhere in it hits.
  RECT client;
  GetClientRect(window, &client);
  CreateWindowA("BUTTON", kClickWindowButton, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, client.right,
                client.bottom, window, reinterpret_cast<HMENU>(kButtonId), instance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  // The driver ends the window by closing our standard input.
  std::thread([window] {
    char byte;
    DWORD read;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read == 1) {
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
  }).detach();

  Report("clock %.6f\n", SecondsNow());
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  state.player.Stop();
  if (playSound) PlaySoundA(nullptr, nullptr, 0);
  return 0;
}
