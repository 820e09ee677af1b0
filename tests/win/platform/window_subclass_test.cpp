// SubclassWindow against real windows under Wine: who gets a message, what
// comes back, text passing through unconverted, and the subclass going with
// its window.

#include "platform/window_subclass_win.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace soundboard {
namespace {

constexpr UINT kLeftAlone = WM_APP + 1;  // the window's own procedure answers 7
constexpr UINT kAnswered = WM_APP + 2;   // the handler answers 42
constexpr UINT kSeenOnly = WM_APP + 3;   // the handler acts and leaves it; the procedure answers 9

// What reached the window's own procedure, the window's class procedure.
std::vector<UINT> ownProcedureGot;

LRESULT OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
  if (message >= WM_APP) ownProcedureGot.push_back(message);
  if (message == kLeftAlone) return 7;
  if (message == kAnswered) return -1;  // never reached
  if (message == kSeenOnly) return 9;
  return unicode ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK OwnProcedureW(HWND w, UINT m, WPARAM wp, LPARAM lp) { return OwnProcedure(w, m, wp, lp, true); }
LRESULT CALLBACK OwnProcedureA(HWND w, UINT m, WPARAM wp, LPARAM lp) { return OwnProcedure(w, m, wp, lp, false); }

struct Seen {
  std::vector<UINT> messages;
};

bool Handler(void* context, HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message >= WM_APP) static_cast<Seen*>(context)->messages.push_back(message);
  if (message != kAnswered) return false;
  result = 42;
  return true;
}

HWND MakeWindow(bool unicode) {
  static const bool registered = [] {
    WNDCLASSW wide = {};
    wide.lpfnWndProc = OwnProcedureW;
    wide.lpszClassName = L"SubclassTestWide";
    WNDCLASSA narrow = {};
    narrow.lpfnWndProc = OwnProcedureA;
    narrow.lpszClassName = "SubclassTestNarrow";
    return RegisterClassW(&wide) && RegisterClassA(&narrow);
  }();
  if (!registered) return nullptr;
  return unicode ? CreateWindowW(L"SubclassTestWide", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr)
                 : CreateWindowA("SubclassTestNarrow", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
}

class WindowSubclassTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ownProcedureGot.clear();
    window_ = MakeWindow(GetParam());
    ASSERT_TRUE(window_);
    ASSERT_EQ(IsWindowUnicode(window_) != 0, GetParam());
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  HWND window_ = nullptr;
};

TEST_P(WindowSubclassTest, TheHandlerSeesEachMessageFirstAndWhatItAnswersGoesNoFurther) {
  Seen seen;
  ASSERT_TRUE(SubclassWindow(window_, Handler, &seen));
  EXPECT_EQ(SendMessageW(window_, kLeftAlone, 0, 0), 7);
  EXPECT_EQ(SendMessageW(window_, kAnswered, 0, 0), 42);
  EXPECT_EQ(SendMessageA(window_, kSeenOnly, 0, 0), 9);
  EXPECT_EQ(seen.messages, (std::vector<UINT>{kLeftAlone, kAnswered, kSeenOnly}));
  EXPECT_EQ(ownProcedureGot, (std::vector<UINT>{kLeftAlone, kSeenOnly}));
}

// Text reaches the window as it was sent: a Unicode window gets back a
// character that no ANSI code page has, which a conversion on the way would
// have turned into '?'.
TEST_P(WindowSubclassTest, TextPassesThroughUnconverted) {
  Seen seen;
  ASSERT_TRUE(SubclassWindow(window_, Handler, &seen));
  if (GetParam()) {
    const std::wstring text = L"\u5207\uFF01 \U0001F600";
    ASSERT_TRUE(SetWindowTextW(window_, text.c_str()));
    wchar_t back[32] = {};
    GetWindowTextW(window_, back, 32);
    EXPECT_EQ(std::wstring(back), text);
  }
  ASSERT_TRUE(SetWindowTextA(window_, "plain text"));
  char back[16] = {};
  GetWindowTextA(window_, back, 16);
  EXPECT_STREQ(back, "plain text");
}

// Another subclass on top of this one (as the skinning library places its
// own) still reaches the handler and then the window's procedure, and the
// window is destroyed without a fault.
TEST_P(WindowSubclassTest, WorksBeneathALaterSubclass) {
  Seen seen;
  ASSERT_TRUE(SubclassWindow(window_, Handler, &seen));
  static WNDPROC beneath = nullptr;
  static int onTop = 0;
  onTop = 0;
  beneath = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m >= WM_APP) ++onTop;
        return CallWindowProcW(beneath, w, m, wp, lp);
      })));
  ASSERT_TRUE(beneath);
  EXPECT_EQ(SendMessageW(window_, kAnswered, 0, 0), 42);
  EXPECT_EQ(SendMessageW(window_, kLeftAlone, 0, 0), 7);
  EXPECT_EQ(onTop, 2);
  EXPECT_EQ(seen.messages, (std::vector<UINT>{kAnswered, kLeftAlone}));
  EXPECT_TRUE(DestroyWindow(window_));
}

INSTANTIATE_TEST_SUITE_P(UnicodeAndAnsiWindows, WindowSubclassTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unicode" : "Ansi"; });

TEST(WindowSubclass, IsRefusedTwiceWithoutAHandlerAndForAnotherThreadsWindow) {
  HWND window = MakeWindow(true);
  ASSERT_TRUE(window);
  Seen seen;
  EXPECT_FALSE(SubclassWindow(window, nullptr, &seen));
  EXPECT_TRUE(SubclassWindow(window, Handler, &seen));
  EXPECT_FALSE(SubclassWindow(window, Handler, &seen));
  bool fromAnotherThread = true;
  std::thread([&] { fromAnotherThread = SubclassWindow(window, Handler, &seen); }).join();
  EXPECT_FALSE(fromAnotherThread);
  EXPECT_FALSE(SubclassWindow(nullptr, Handler, &seen));
  DestroyWindow(window);
}

// The subclass goes with its window: once destroyed, its handler is never
// called again, and windows made afterwards (which may be given the same
// handle) are subclassed afresh, each with its own handler.
TEST(WindowSubclass, GoesWithItsWindow) {
  Seen first;
  HWND window = MakeWindow(true);
  ASSERT_TRUE(window);
  ASSERT_TRUE(SubclassWindow(window, Handler, &first));
  ASSERT_TRUE(DestroyWindow(window));
  for (int i = 0; i < 20; ++i) {
    Seen later;
    HWND next = MakeWindow(true);
    ASSERT_TRUE(next);
    ASSERT_TRUE(SubclassWindow(next, Handler, &later)) << "window " << i;
    EXPECT_EQ(SendMessageW(next, kAnswered, 0, 0), 42);
    EXPECT_EQ(later.messages, std::vector<UINT>{kAnswered});
    DestroyWindow(next);
  }
  EXPECT_TRUE(first.messages.empty());
}

}  // namespace
}  // namespace soundboard
