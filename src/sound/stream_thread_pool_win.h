#pragma once
// The threads that streams run on, kept when a stream ends and reused for the
// next one: under Wine a new thread costs a few tenths of a millisecond (and
// now and then several), all of it inside Play.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace soundboard {

class StreamThreadPool {
 public:
  // Idle threads kept for the next streams. A thread that ends its job while
  // as many wait ends too: a burst of quick clicks needs a thread for each
  // stream still releasing its device, and kept, they would stay for good.
  static constexpr size_t kIdleThreadsKept = 2;

  // How long an idle thread beyond the first waits for a job before it ends.
  // A few seconds after any burst of clicks exactly one thread waits, so the
  // program holds the same threads whatever the burst left behind (each one
  // some 1 MB of memory under Wine), while the clicks of a burst, far quicker,
  // still find threads ready.
  static constexpr std::chrono::milliseconds kIdleTimeBeyondTheFirst{1000};

  // How long the end waits for jobs that still run.
  static constexpr std::chrono::milliseconds kWaitAtEnd{3000};

  explicit StreamThreadPool(std::chrono::milliseconds waitAtEnd = kWaitAtEnd);

  // Waits until every job has ended, but no longer than waitAtEnd: a job
  // stuck in a system call (a read from a drive that no longer answers, an
  // output device that hangs) must not hold up the program's exit forever.
  // The threads of such jobs are left to themselves; a job owns everything it
  // uses, what the threads share with the pool lives until the last of them
  // has ended, and what a job reaches beyond that (the codec table of
  // acm_converter_win.cpp) is made once and never destroyed, since such a
  // thread may resume while the program's static objects are destroyed. (So
  // no thread is ever joined: each one ends by itself.)
  ~StreamThreadPool();
  StreamThreadPool(const StreamThreadPool&) = delete;
  StreamThreadPool& operator=(const StreamThreadPool&) = delete;

  // Runs job on an idle thread, or on a new one when none is idle. Throws
  // std::system_error when no thread can be started.
  void Run(std::function<void()> job);

 private:
  struct Shared;
  static void Work(std::shared_ptr<Shared> shared);
  // The next job for a thread counted as idle; nullopt when the thread is to
  // end: the pool has ended, or it waited kIdleTimeBeyondTheFirst while
  // another idle thread waits too.
  static std::optional<std::function<void()>> NextJob(Shared& shared);

  const std::chrono::milliseconds waitAtEnd_;
  const std::shared_ptr<Shared> shared_;
};

}  // namespace soundboard
