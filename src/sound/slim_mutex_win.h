#pragma once
// A mutex on the system's slim reader/writer lock, for std::lock_guard and
// std::unique_lock. The C++ library's std::mutex (winpthreads) makes an event
// the first time two threads meet at it and keeps it for as long as the mutex
// lives; under Wine, making that event, waiting on it and setting it are each
// a call to Wine's server. A slim lock holds no handle and waits without the
// server.

#include <windows.h>

namespace soundboard {

class SlimMutex {
 public:
  SlimMutex() = default;
  SlimMutex(const SlimMutex&) = delete;
  SlimMutex& operator=(const SlimMutex&) = delete;

  void lock() { AcquireSRWLockExclusive(&lock_); }
  bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

}  // namespace soundboard
