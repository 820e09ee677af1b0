#pragma once
// Keeps the changes of several copies of the program to one list file apart:
// while one copy stores an entry or rewrites the file, another copy's store or
// rewrite waits. The lock is a named mutex of the user's session, named after
// the list file's path.

#include <windows.h>

#include "textops/text_ops.h"

namespace soundboard {

class MusicListLock {
 public:
  // Waits at most kWaitMs for the lock of file; after that the caller goes on
  // without it (a copy that hangs must not hang the others). A copy that
  // ended while holding it leaves it to the next one.
  explicit MusicListLock(const Text& file);
  ~MusicListLock();
  MusicListLock(const MusicListLock&) = delete;
  MusicListLock& operator=(const MusicListLock&) = delete;

  static constexpr DWORD kWaitMs = 5000;

 private:
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

}  // namespace soundboard
