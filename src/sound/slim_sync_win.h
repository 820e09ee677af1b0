#pragma once
// A mutex and a condition variable on the system's slim reader/writer lock
// and condition variable, for std::lock_guard and std::unique_lock. The C++
// library's (winpthreads) make an event or semaphores per object, the first
// time two threads meet at it, and keep them for as long as it lives; under
// Wine making, waiting on and setting each of them is a call to Wine's
// server, a third process that must be scheduled before the waiting thread
// wakes. These hold no handle and wait on their own address.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <mutex>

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
  friend class SlimConditionVariable;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

// The waits of std::condition_variable that take a predicate; lock holds its
// mutex, as there.
class SlimConditionVariable {
 public:
  SlimConditionVariable() = default;
  SlimConditionVariable(const SlimConditionVariable&) = delete;
  SlimConditionVariable& operator=(const SlimConditionVariable&) = delete;

  void notify_one() { WakeConditionVariable(&condition_); }
  void notify_all() { WakeAllConditionVariable(&condition_); }

  template <class Predicate>
  void wait(std::unique_lock<SlimMutex>& lock, Predicate done) {
    while (!done()) SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, INFINITE, 0);
  }

  // Whether done holds: false only once deadline has passed without it.
  template <class Clock, class Duration, class Predicate>
  bool wait_until(std::unique_lock<SlimMutex>& lock, const std::chrono::time_point<Clock, Duration>& deadline,
                  Predicate done) {
    while (!done()) {
      const auto now = Clock::now();
      if (now >= deadline) return false;
      // Rounded up, so that a wait never ends before the deadline; below
      // INFINITE, which would never end.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
      const DWORD milliseconds = DWORD(std::min<decltype(left)>(left, INFINITE - 1));
      SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, milliseconds, 0);
    }
    return true;
  }

  template <class Rep, class Period, class Predicate>
  bool wait_for(std::unique_lock<SlimMutex>& lock, const std::chrono::duration<Rep, Period>& timeout,
                Predicate done) {
    return wait_until(lock, std::chrono::steady_clock::now() + timeout, std::move(done));
  }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

}  // namespace soundboard
