/*
 * Retries a file operation while another program holds the file, waiting 25 ms longer before each
 * new try.
 */
#include "platform/held_file_retry_win.h"

#include <atomic>

namespace soundboard {
namespace {

constexpr DWORD kFirstWaitMs = 25;
std::atomic<HeldRetryHook> g_hook{nullptr};

}  // namespace

bool IsHeldElsewhere(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool RetryWhileHeld(const std::function<bool()>& attempt) {
  for (int wait = 1;; ++wait) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    // Attempt runs at most eleven times: after the eleventh failure, wait is 11 and the loop ends.
    if (!IsHeldElsewhere(error) || wait > kHeldRetries) return false;
    if (HeldRetryHook hook = g_hook.load()) hook(wait);
    Sleep(kFirstWaitMs * DWORD(wait));
  }
}

void SetHeldRetryHookForTests(HeldRetryHook hook) { g_hook.store(hook); }

}  // namespace soundboard
