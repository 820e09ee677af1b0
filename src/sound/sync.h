#pragma once
// The mutex and the condition variable of the sound code's threads. In the
// Windows build they are the system's slim ones (see slim_sync_win.h), which
// under Wine wait and wake without a trip through Wine's server; elsewhere
// the standard ones.

#ifdef _WIN32
#include "sound/slim_sync_win.h"
#else
#include <condition_variable>
#include <mutex>
#endif

namespace soundboard {

#ifdef _WIN32
using Mutex = SlimMutex;
using ConditionVariable = SlimConditionVariable;
#else
using Mutex = std::mutex;
using ConditionVariable = std::condition_variable;
#endif

}  // namespace soundboard
