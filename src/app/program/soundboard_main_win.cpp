// The program's entry point.

#include <windows.h>
#include <ole2.h>

#include "app/application_win.h"

namespace {

// The user-interface thread lives in a single-threaded COM apartment with OLE
// set up, as the open-file dialog's shell extensions and the shell's open
// (ShellExecuteA) expect of their caller. The Player's stream threads join the
// multithreaded apartment on their own.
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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const OleOnThisThread ole;
  soundboard::Application application(instance);
  return application.Run();
}
