#pragma once
// Keeps the file work of several copies of the program on one list file
// apart: while one copy reads or writes the file, another copy's reading or
// writing waits. It is held for the file work alone, never while a list box
// is filled. The lock is a named mutex of the user's session, named after the
// list file's path.

#include <windows.h>

#include "textops/text_ops.h"

namespace soundboard {

class MusicListLock {
 public:
  // Waits at most kWaitMs for the lock of file. A copy that ended while
  // holding it leaves it to the next one.
  explicit MusicListLock(const Text& file);
  ~MusicListLock();
  MusicListLock(const MusicListLock&) = delete;
  MusicListLock& operator=(const MusicListLock&) = delete;

  // True when this copy holds the lock. Without it the caller leaves the
  // file alone: going on beside a copy that holds it could undo that copy's
  // change, and a copy that hangs must not hang the others.
  bool Owned() const { return owned_; }

  static constexpr DWORD kWaitMs = 5000;

 private:
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

}  // namespace soundboard
