// SkinH_EL.dll in a host that does what hosts do: subclasses a skinned window
// again and frees the library.

#include <gtest/gtest.h>

#include "skin_test_windows.h"

namespace soundboard {
namespace {

int Attach(AttachRes attach) {
  const std::vector<uint8_t> image = ReadSkinImage(10);
  if (image.empty()) return -1;
  return attach(image.data(), unsigned(image.size()), "", 0, 0, 0);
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
