#pragma once
// The user-interface thread's single-threaded COM apartment with OLE set up,
// as the open-file dialog's shell extensions and the shell's open
// (ShellExecuteA) expect of their caller, from construction to destruction.
// The Player's stream threads join the multithreaded apartment on their own.

#include <windows.h>
#include <ole2.h>

namespace soundboard {

class OleOnThisThread {
 public:
  OleOnThisThread() : joined_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleOnThisThread() {
    if (joined_) OleUninitialize();
  }
  OleOnThisThread(const OleOnThisThread&) = delete;
  OleOnThisThread& operator=(const OleOnThisThread&) = delete;

 private:
  bool joined_;
};

}  // namespace soundboard
