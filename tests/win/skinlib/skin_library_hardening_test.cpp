// SkinH_EL.dll in a host that does what hosts do: subclasses a skinned window
// again and frees the library, or runs short of what the library asks the
// system for (memory for a window's record, the creation hook). The failures
// are injected through the library's import table, the one seam a closed
// library offers its host.

#include <gtest/gtest.h>

#include <cstring>

#include "skin_test_windows.h"

namespace soundboard {
namespace {

// Points the library's import of function (from any DLL) at replacement;
// returns what it pointed at before, or nullptr when the library does not
// import it.
void* PatchImport(HMODULE module, const char* function, void* replacement) {
  auto* base = reinterpret_cast<uint8_t*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return nullptr;
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
       ++entry) {
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (entry->OriginalFirstThunk ? entry->OriginalFirstThunk
                                                                                         : entry->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD previous = 0;
      VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &previous);
      void* before = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(void*), previous, &previous);
      return before;
    }
  }
  return nullptr;
}

HHOOK WINAPI NoHook(int, HOOKPROC, HINSTANCE, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// The library's heap allocations from the process heap: the first
// g_allocationsLeft succeed, every later one fails.
using HeapAllocFunction = LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T);
HeapAllocFunction g_realHeapAlloc = nullptr;
int g_allocationsLeft = 0;
LPVOID WINAPI RationedHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (g_allocationsLeft <= 0) return nullptr;
  --g_allocationsLeft;
  return g_realHeapAlloc(heap, flags, bytes);
}

int Attach(AttachRes attach) {
  const std::vector<uint8_t> image = ReadSkinImage(10);
  if (image.empty()) return -1;
  return attach(image.data(), unsigned(image.size()), "", 0, 0, 0);
}

// A top-level window whose end, like the program's main window, posts the quit message.
LRESULT CALLBACK QuittingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(7);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateQuittingWindow() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = QuittingWindowProc;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "SkinHardeningQuitting";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "SkinHardeningQuitting", "Q", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 300, 200,
                         nullptr, nullptr, nullptr, nullptr);
}

bool QuitPosted() {
  MSG message;
  for (int i = 0; i < 50; ++i) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return message.wParam == 7;
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
  return false;
}

// First in this process: the hook is set at the first accepted call only.
TEST(SkinLibraryHardening, ReportsFailureWhenTheCreationHookCannotBeSet) {
  AttachRes attach = BindSkinLibrary();
  ASSERT_NE(attach, nullptr);
  HMODULE library = GetModuleHandleA("SkinH_EL.dll");
  void* real = PatchImport(library, "SetWindowsHookExW", reinterpret_cast<void*>(&NoHook));
  ASSERT_NE(real, nullptr) << "the library sets its hook with SetWindowsHookExW";
  EXPECT_EQ(Attach(attach), 0) << "no hook: the thread is not covered";
  PatchImport(library, "SetWindowsHookExW", real);
  EXPECT_NE(Attach(attach), 0) << "with the hook it is";
}

// The library's record of a window is its WindowSkin and its entry in the
// library's table, both made before the window is subclassed: a window the
// library cannot record keeps its own procedure, whether the creation hook or
// the walk over the windows that exist meets it. Run before any window of
// this process is skinned, so that the first entry needs the table's first
// allocation: the second case gets a WindowSkin and then no entry.
TEST(SkinLibraryHardening, AWindowWhoseRecordCannotBeMadeKeepsItsProcedure) {
  struct Case {
    const char* missing;
    int allocationsLeft;
  };
  for (const Case& c : {Case{"its WindowSkin", 0}, Case{"its table entry", 1}}) {
    SCOPED_TRACE(c.missing);
    AttachRes attach = BindSkinLibrary();
    ASSERT_NE(attach, nullptr);
    HMODULE library = GetModuleHandleA("SkinH_EL.dll");
    g_allocationsLeft = c.allocationsLeft;
    g_realHeapAlloc = reinterpret_cast<HeapAllocFunction>(
        PatchImport(library, "HeapAlloc", reinterpret_cast<void*>(&RationedHeapAlloc)));
    ASSERT_NE(g_realHeapAlloc, nullptr) << "the library takes a window's record from the process heap";
    HWND window = CreateQuittingWindow();  // met by the creation hook (set by the test before)
    Attach(attach);                        // and by the walk over the windows that exist
    PumpMessages();
    PatchImport(library, "HeapAlloc", reinterpret_cast<void*>(g_realHeapAlloc));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&QuittingWindowProc))
        << "not subclassed without its record";
    SendMessageA(window, WM_NULL, 0, 0);
    DestroyWindow(window);
    EXPECT_TRUE(QuitPosted()) << "the window's own procedure still ends the program";
  }
}

// The host's subclass, installed after the skin's: it passes everything on
// to the procedure it replaced, the library's.
WNDPROC g_underneath = nullptr;
int g_seen = 0;
LRESULT CALLBACK HostSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_seen;
  return CallWindowProcA(g_underneath, hwnd, message, wParam, lParam);
}

TEST(SkinLibraryHardening, FreeingTheLibraryLeavesEveryWindowWorking) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // a crash ends the test at once
  AttachRes attach = BindSkinLibrary();
  ASSERT_NE(attach, nullptr);
  const TestWindow t = CreateTestWindow(60, 60, false);
  PumpMessages();
  ASSERT_NE(Attach(attach), 0);
  PumpMessages();
  g_underneath = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(t.frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostSubclass)));
  HMODULE library = GetModuleHandleA("SkinH_EL.dll");
  ASSERT_NE(library, nullptr);
  for (int i = 0; i < 16 && GetModuleHandleA("SkinH_EL.dll"); ++i) FreeLibrary(library);  // every load of this process

  // Messages reach the library's procedure under the host's: no crash.
  SendMessageA(t.frame, WM_NULL, 0, 0);
  SendMessageA(t.button, WM_NULL, 0, 0);
  RedrawWindow(t.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  PumpMessages();
  EXPECT_GT(g_seen, 0);
  HWND later = CreateWindowExA(0, "BUTTON", "later", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 200, 80, 24, t.frame,
                               nullptr, nullptr, nullptr);
  EXPECT_NE(later, nullptr) << "the creation hook still runs";
  PumpMessages();
  DestroyWindow(t.frame);
  PumpMessages();
}

}  // namespace
}  // namespace soundboard
