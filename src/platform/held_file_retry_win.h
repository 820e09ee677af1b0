#pragma once
// A file held for a moment by another program. On Windows a virus scanner,
// the search indexer or a sync client opens a file that was just written, for
// a moment and without letting others delete or rename it: a move over it or
// of it fails meanwhile with a sharing or lock violation, and so does writing
// it; a name whose deletion is still pending, or a folder busy the same way,
// answers "access denied". Such a failure passes by itself, so the program
// tries again for a while before it takes it for good, as databases do for
// exactly this cause (SQLite's Windows layer tries ten times more, with
// growing waits, about a second in all).

#include <windows.h>

#include <functional>

namespace soundboard {

// Whether error is one that a program holding the file for a moment gives.
bool IsHeldElsewhere(DWORD error);

// Runs attempt, which leaves the thread's last error set when it fails, until
// it succeeds, fails for another reason, or has failed kHeldRetries times
// more, waiting 25, 50, ... 250 ms before the tries (1.4 s in all). Its
// result is the last attempt's, whose last error stays.
inline constexpr int kHeldRetries = 10;
bool RetryWhileHeld(const std::function<bool()>& attempt);

// For tests: called before each wait with its number (1 to kHeldRetries), on
// the thread that waits; nullptr for none.
using HeldRetryHook = void (*)(int wait);
void SetHeldRetryHookForTests(HeldRetryHook hook);

}  // namespace soundboard
