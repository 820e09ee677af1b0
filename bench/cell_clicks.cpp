// Clicks a button of another program's window and reports what that program
// holds. A click is BM_CLICK sent to the button: it returns once the
// button's click handler has run, so its time is the time the click blocks
// that window. TARGET names the button:
//   board  the first sound cell of the program's window
//   peer   the button of bench_click_window
// Usage and output (one line):
//   bench_cell_clicks block TARGET CALLS INTERVAL_MS
//     block p99=<ms> median=<ms> max=<ms>      (each call after the first)
//   bench_cell_clicks burst TARGET CALLS
//     burst calls=<n> seconds=<s>              (clicks in a row, no pause)
//   bench_cell_clicks usage TARGET
//     usage handles=<n> threads=<n> private-bytes=<n> working-set=<n>

#include <windows.h>
#include <winternl.h>
#include <ntstatus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/product.h"
#include "bench_clock.h"
#include "click_window.h"
#include "found_windows.h"
#include "percentile.h"
#include "sound/sound_catalogue.h"

namespace soundboard {
namespace {

constexpr UINT kClickTimeoutMs = 10000;  // a hung window ends the benchmark instead of holding it

HWND TargetButton(const std::string& target) {
  if (target == "board") {
    return OneChild(TopLevelWindow(kProductName), "Button", std::string(SoundCatalogue().front().caption));
  }
  if (target == "peer") return OneChild(TopLevelWindow(kClickWindowTitle), "Button", kClickWindowButton);
  Fail("unknown target " + target);
}

void Click(HWND button) {
  DWORD_PTR result;
  if (!SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kClickTimeoutMs, &result)) {
    Fail("the window did not answer a click");
  }
}

// Each call after the first, which finds nothing playing, in milliseconds.
void Block(HWND button, int calls, DWORD intervalMs) {
  std::vector<double> times;
  for (int i = 0; i <= calls; ++i) {
    const double before = SecondsNow();
    Click(button);
    const double after = SecondsNow();
    if (i > 0) times.push_back((after - before) * 1000);
    Sleep(intervalMs);  // the sound is playing when the next click comes
  }
  Report("block p99=%.3f median=%.3f max=%.3f\n", Percentile(times, 0.99), Percentile(times, 0.5),
         Percentile(times, 1.0));
}

void Burst(HWND button, int calls) {
  const double start = SecondsNow();
  for (int i = 0; i < calls; ++i) Click(button);
  Report("burst calls=%d seconds=%.1f\n", calls, SecondsNow() - start);
}

// The system's list of every open handle; the handle count of the process
// list is, under Wine, the size of the process's handle table, which grows
// in steps and never shrinks.
struct HandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};
constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation = SYSTEM_INFORMATION_CLASS(16);

// Fills buffer with what the system says of that class.
void QuerySystem(SYSTEM_INFORMATION_CLASS what, std::vector<BYTE>& buffer) {
  ULONG needed = 0;
  NTSTATUS status;
  while ((status = NtQuerySystemInformation(what, buffer.data(), ULONG(buffer.size()), &needed)) ==
         STATUS_INFO_LENGTH_MISMATCH) {
    buffer.resize(std::max<size_t>(needed, buffer.size() * 2));
  }
  if (!NT_SUCCESS(status)) Fail("the system does not list its processes or handles");
}

size_t HandleCount(DWORD processId) {
  std::vector<BYTE> buffer(1 << 20);
  QuerySystem(kSystemHandleInformation, buffer);
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  return size_t(std::count_if(list->entries, list->entries + list->count,
                              [&](const HandleEntry& entry) { return entry.ownerProcessId == processId; }));
}

// Threads and memory of the window's process from the system's process
// list, the one source that Wine fills in for another process too
// (GetProcessMemoryInfo gives no private usage there). Private bytes are the
// commit charge (PagefileUsage), which is what Windows reports as a
// process's private usage.
void Usage(HWND button) {
  DWORD processId = 0;
  GetWindowThreadProcessId(button, &processId);
  std::vector<BYTE> buffer(1 << 20);
  QuerySystem(SystemProcessInformation, buffer);
  for (size_t offset = 0;;) {
    const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    if (HandleToULong(process->UniqueProcessId) == processId) {
      Report("usage handles=%zu threads=%lu private-bytes=%llu working-set=%llu\n", HandleCount(processId),
             process->NumberOfThreads,
             static_cast<unsigned long long>(process->VirtualMemoryCounters.PagefileUsage),
             static_cast<unsigned long long>(process->VirtualMemoryCounters.WorkingSetSize));
      return;
    }
    if (process->NextEntryOffset == 0) break;
    offset += process->NextEntryOffset;
  }
  Fail("the window's process is not in the process list");
}

}  // namespace
}  // namespace soundboard

int main(int argc, char** argv) {
  soundboard::g_benchName = "bench_cell_clicks";
  using namespace soundboard;
  const std::string command = argc > 2 ? argv[1] : "";
  if (command == "block" && argc == 5) {
    Block(TargetButton(argv[2]), std::atoi(argv[3]), DWORD(std::atoi(argv[4])));
  } else if (command == "burst" && argc == 4) {
    Burst(TargetButton(argv[2]), std::atoi(argv[3]));
  } else if (command == "usage" && argc == 3) {
    Usage(TargetButton(argv[2]));
  } else {
    std::fprintf(stderr,
                 "usage: bench_cell_clicks block TARGET CALLS INTERVAL_MS | burst TARGET CALLS | usage TARGET\n"
                 "       TARGET: board or peer\n");
    return 2;
  }
  return 0;
}
