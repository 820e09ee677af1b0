// The music list's two fillings of its list box, each timed on its own:
//   bench_delete_refill load FILE TIMES
//     load median=<s> max=<s>
//   LoadMusicList of FILE into a list box as 列表框1 is at start: in a
//   window not yet shown, with the same styles and font; TIMES fillings,
//   each into a new list box.
//   bench_delete_refill delete TIMES
//     delete median=<s> max=<s> items=<before>-><after>
//   TIMES Deletes in the program's window, widened by two clicks on "拉伸窗口"
//   so that its music panel is in view: the middle item is selected, then "删除" gets BM_CLICK, which
//   returns once the click handler has run, and the window is sent a message
//   that it answers at its next look at its queue. The time from the click to
//   that answer is the time the window did not answer after the Delete.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/product.h"
#include "bench_clock.h"
#include "found_windows.h"
#include "musiclist/list_box_view_win.h"
#include "musiclist/music_list_ini.h"
#include "percentile.h"

namespace soundboard {
namespace {

constexpr UINT kAnswerTimeoutMs = 600000;  // the slowest refill measured took 106 s

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kAnswerTimeoutMs, &result)) {
    Fail("the program's window did not answer");
  }
}

int ItemCount(HWND listBox) {
  DWORD_PTR count = 0;
  SendMessageTimeoutA(listBox, LB_GETCOUNT, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &count);
  return static_cast<int>(count);
}

void Load(const char* file, int times) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  std::vector<double> seconds;
  for (int i = 0; i < times; ++i) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 725, 468, nullptr, nullptr, instance,
                                  nullptr);
    HWND listBox = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY,
                                   520, 88, 192, 304, window, nullptr, instance, nullptr);
    SendMessageA(listBox, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ListBoxView view(listBox);
    MusicListIni ini(file);
    const double start = SecondsNow();
    ini.LoadMusicList(view);
    seconds.push_back(SecondsNow() - start);
    if (view.Count() == 0) Fail("the list file gave no entries");
    DestroyWindow(window);
  }
  Report("load median=%.4f max=%.4f\n", Percentile(seconds, 0.5), Percentile(seconds, 1.0));
}

void Delete(int times) {
  HWND window = TopLevelWindow(kProductName);
  HWND listBox = OneChild(window, "ListBox", "", true);
  HWND deleteButton = OneChild(window, "Button", "删除", false);
  // Two clicks on "拉伸窗口" widen the window to show the music panel.
  HWND widen = OneChild(window, "Button", "拉伸窗口", false);
  Send(widen, BM_CLICK, 0, 0);
  Send(widen, BM_CLICK, 0, 0);
  const int before = ItemCount(listBox);
  std::vector<double> seconds;
  for (int i = 0; i < times; ++i) {
    const int count = ItemCount(listBox);
    Send(listBox, LB_SETCURSEL, static_cast<WPARAM>(count / 2), 0);
    const double start = SecondsNow();
    Send(deleteButton, BM_CLICK, 0, 0);
    Send(window, WM_NULL, 0, 0);
    seconds.push_back(SecondsNow() - start);
    if (ItemCount(listBox) != count - 1) Fail("a Delete did not take one entry out of the list");
  }
  Report("delete median=%.4f max=%.4f items=%d->%d\n", Percentile(seconds, 0.5), Percentile(seconds, 1.0), before,
         ItemCount(listBox));
}

}  // namespace
}  // namespace soundboard

int main(int argc, char** argv) {
  soundboard::g_benchName = "bench_delete_refill";
  using namespace soundboard;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "load" && argc == 4) {
    Load(argv[2], std::atoi(argv[3]));
  } else if (command == "delete" && argc == 3) {
    Delete(std::atoi(argv[2]));
  } else {
    std::fprintf(stderr, "usage: bench_delete_refill load FILE TIMES | delete TIMES\n");
    return 2;
  }
  return 0;
}
