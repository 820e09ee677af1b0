// Trying again while another program holds a file for a moment.
#include "platform/held_file_retry_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace soundboard {
namespace {

// Holds the last wait number handed to the hook; the cases expect it to equal the number of waits,
// one fewer than the calls.
int g_waits = 0;
void CountWait(int wait) { g_waits = wait; }

class HeldFileRetry : public testing::Test {
 protected:
  // The hook is installed before each test and removed in TearDown, so later tests in the
  // executable are not affected by it.
  void SetUp() override {
    g_waits = 0;
    SetHeldRetryHookForTests(CountWait);
  }
  void TearDown() override { SetHeldRetryHookForTests(nullptr); }
};

// An attempt that fails with failures[i] at its i-th call and succeeds after
// them; the number of calls it had.
struct Attempt {
  std::vector<DWORD> failures;
  int calls = 0;
  bool operator()() {
    // calls is incremented before the check, so the successful call is counted too: with three
    // failures, calls reach 4.
    const size_t at = size_t(calls++);
    if (at >= failures.size()) return true;
    SetLastError(failures[at]);
    return false;
  }
};

TEST_F(HeldFileRetry, TriesAgainWhileTheFileIsHeldAndStopsAtAnythingElse) {
  struct Case {
    const char* what;
    std::vector<DWORD> failures;
    bool result;
    int calls;
    DWORD lastError;  // when it fails
  };
  // Five more sharing violations than the retry limit, so the retries run out while the file is
  // still held, giving kHeldRetries + 1 calls.
  const std::vector<DWORD> held(kHeldRetries + 5, ERROR_SHARING_VIOLATION);
  const Case cases[] = {
      {"at once", {}, true, 1, 0},
      {"a sharing violation, a lock violation, access denied, then through",
       {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED}, true, 4, 0},
      {"another failure is taken at once", {ERROR_FILE_NOT_FOUND}, false, 1, ERROR_FILE_NOT_FOUND},
      {"held, then another failure", {ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}, false, 2, ERROR_DISK_FULL},
      {"held for longer than it waits", held, false, kHeldRetries + 1, ERROR_SHARING_VIOLATION},
  };
  for (const Case& c : cases) {
    Attempt attempt{c.failures};
    g_waits = 0;
    // std::ref makes RetryWhileHeld call this Attempt and not a copy, so attempt.calls shows every
    // call.
    EXPECT_EQ(RetryWhileHeld(std::ref(attempt)), c.result) << c.what;
    EXPECT_EQ(attempt.calls, c.calls) << c.what;
    EXPECT_EQ(g_waits, c.calls - 1) << c.what;
    // On failure, the error left behind must be the one from the last attempt.
    if (!c.result) EXPECT_EQ(GetLastError(), c.lastError) << c.what;
  }
}

TEST(HeldElsewhere, NamesTheFailuresOfAFileHeldForAMoment) {
  for (DWORD error : {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED}) {
    EXPECT_TRUE(IsHeldElsewhere(error)) << error;
  }
  for (DWORD error : {DWORD(ERROR_SUCCESS), DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_FILE_EXISTS),
                      DWORD(ERROR_ALREADY_EXISTS), DWORD(ERROR_DISK_FULL)}) {
    EXPECT_FALSE(IsHeldElsewhere(error)) << error;
  }
}

}  // namespace
}  // namespace soundboard
