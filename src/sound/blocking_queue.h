#pragma once
// The one queue between the threads of the sound code: producers push, a
// consumer waits for the oldest item, and closing it ends the wait of every
// consumer once the items pushed before the close have been taken.
//
// A mutex and a condition variable (sync.h), nothing cleverer. Not
// std::counting_semaphore in particular: the Windows build's libstdc++
// (mingw-w64 gcc 12, posix threads) implements it by atomic waiting over a
// pool of condition variables, as Windows has no futex, and that
// implementation can miss a wake-up: a thread acquiring while another
// releases, one at a time, hangs for good within a few hundred rounds (seen
// under Wine).

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "sound/sync.h"

namespace soundboard {

// Items: where the waiting items are kept, std::deque<T> or anything with its
// empty, front, push_back and pop_front. A Push is noexcept when the push_back
// of Items is.
template <class T, class Items = std::deque<T>>
class BlockingQueue {
 public:
  using Clock = std::chrono::steady_clock;

  BlockingQueue() = default;
  BlockingQueue(const BlockingQueue&) = delete;
  BlockingQueue& operator=(const BlockingQueue&) = delete;

  // Puts item behind the others and wakes one waiting consumer. Once the
  // queue is closed the item is dropped: false.
  bool Push(T item) noexcept(noexcept(std::declval<Items&>().push_back(std::declval<T>()))) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      items_.push_back(std::move(item));
    }
    changed_.notify_one();
    return true;
  }

  // Waits for the oldest item and takes it; nullopt once the queue is closed
  // and every item pushed before the close has been taken.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !items_.empty() || closed_; });
    return TakeOldest();
  }

  // As Pop, but gives up at deadline: nullopt also when nothing came by then.
  std::optional<T> PopUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return !items_.empty() || closed_; });
    return TakeOldest();
  }

  // Takes no more items and wakes every waiting consumer. Items already in
  // the queue are still taken, in order. Closing again does nothing.
  void Close() noexcept {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
  }

 private:
  // Holds mutex_.
  std::optional<T> TakeOldest() {
    if (items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    return item;
  }

  Mutex mutex_;
  ConditionVariable changed_;  // an item came, or the queue was closed
  Items items_;
  bool closed_ = false;
};

}  // namespace soundboard
