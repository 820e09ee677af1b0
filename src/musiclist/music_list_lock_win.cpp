#include "musiclist/music_list_lock_win.h"

#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// "\" is the one byte a mutex name may not hold past its namespace; the path
// of the list file is the same text in every copy (MusicListFile()), so a
// plain substitution names the same mutex in each.
Text MutexNameFor(const Text& file) {
  return JoinTexts({"Local\\soundboard-music-list:", ReplaceText(file, "\\", "/")});
}

}  // namespace

MusicListLock::MusicListLock(const Text& file) {
  mutex_ = CreateMutexW(nullptr, FALSE, WideFromText(MutexNameFor(file)).c_str());
  if (!mutex_) return;
  DWORD waited = WaitForSingleObject(mutex_, kWaitMs);
  owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

MusicListLock::~MusicListLock() {
  if (owned_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace soundboard
