#include <windows.h>

#include <functional>

#include "musiclist/list_file_content_win.h"
#include "musiclist/list_file_in_place_win.h"
#include "musiclist/list_temporary_file.h"
#include "musiclist/list_temporary_file_win.h"
#include "musiclist/music_list_ini.h"
#include "musiclist/music_list_lock_win.h"
#include "musiclist/music_list_text.h"
#include "platform/held_file_retry_win.h"
#include "textops/file_ops.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The list file as a change finds it. A folder in its place holds no list
// and never will; a file that cannot be read may hold one.
enum class ListFileState { kRead, kMissing, kFolder, kUnreadable };

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The list file opened by a change, read whole and held open until it is
// about to be replaced. While it is held no other program may write it: its
// write fails instead of adding a line between the read and the replacement
// that the replacement would then write over. Others may read it. A file
// that another program holds for a moment (being saved) is waited for.
class HeldListFile {
 public:
  explicit HeldListFile(const Text& file) {
    const std::wstring path = WideFromText(file);
    const bool opened = RetryWhileHeld([&] {
      handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) return true;
      // A folder in the list file's place answers "access denied" for good.
      if (GetLastError() == ERROR_ACCESS_DENIED && IsFolder(path)) SetLastError(ERROR_DIRECTORY);
      return false;
    });
    if (!opened) {
      const DWORD error = GetLastError();
      state_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ListFileState::kMissing
               : error == ERROR_DIRECTORY                                     ? ListFileState::kFolder
                                                                              : ListFileState::kUnreadable;
      return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle_, &info) || info.nFileSizeHigh != 0) return;
    attributes_ = info.dwFileAttributes;
    content_.resize(info.nFileSizeLow);
    DWORD read = 0;
    if (!content_.empty() && (!ReadFile(handle_, content_.data(), info.nFileSizeLow, &read, nullptr) ||
                              read != info.nFileSizeLow)) {
      content_.clear();
      return;
    }
    state_ = ListFileState::kRead;
  }
  ~HeldListFile() { Release(); }
  HeldListFile(const HeldListFile&) = delete;
  HeldListFile& operator=(const HeldListFile&) = delete;

  ListFileState State() const { return state_; }
  // The whole content; empty unless State() is kRead.
  const ByteBlock& Content() const { return content_; }
  // The attributes it had when it was read.
  DWORD Attributes() const { return attributes_; }
  // Closes the file: it cannot be renamed over while it is open.
  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  ListFileState state_ = ListFileState::kUnreadable;
  ByteBlock content_;
  DWORD attributes_ = 0;
};

// Puts temporary in the place of the list file as held found it: over the
// file that was read, with that file's attributes, or as a new file where
// there was none, unless one has appeared since. A list file that another
// program holds for a moment (a virus scanner looking at it) is waited for.
// The rename is atomic;
// ReplaceFileA is not used, as Wine's moves the old file away first and
// leaves a moment without any list file, in which a profile write would
// start a new, nearly empty one. Between the release and the rename another
// program that opens the file makes the rename fail; only one that opens,
// writes and closes it in that instant is written over (copies of this
// program wait on MusicListLock instead).
bool TakeListFilePlace(const Text& file, const Text& temporary, HeldListFile& held) {
  const std::wstring from = WideFromText(temporary);
  const std::wstring to = WideFromText(file);
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (held.State() != ListFileState::kMissing) {
    DWORD kept = held.Attributes() & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (!SetFileAttributesW(from.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL)) return false;
    held.Release();
    flags |= MOVEFILE_REPLACE_EXISTING;
  }
  return RetryWhileHeld([&] { return MoveFileExW(from.c_str(), to.c_str(), flags) != 0; });
}

// Replaces the list file, as held found it, with content: written wholly
// (by writer) and flushed to a temporary file beside it first, which then
// takes its place. A read-only list file is left as it is. On any failure the
// list file is unchanged and the temporary file is gone. Temporary files left
// by copies that were ended while writing are removed first. A temporary file
// or a list file that another program holds for a moment is waited for.
//
// Where the folder takes no new files (made read-only by a policy or a sync
// tool) while the list file may still be written, the list file is rewritten
// in place instead, so that the user's change is still made: an end of the
// program part way then leaves every entry that the change keeps.
bool ReplaceWholeFile(const Text& file, HeldListFile& held, const ByteBlock& content,
                      const MusicListIni::ContentWriter& writer) {
  if (held.State() == ListFileState::kRead && (held.Attributes() & FILE_ATTRIBUTE_READONLY)) return false;
  RemoveStaleTemporaryFiles(FolderOf(file));
  DWORD error = 0;
  Text temporary = NewTemporaryFileBeside(file, error);
  if (temporary.empty()) {
    if (error != ERROR_ACCESS_DENIED || held.State() != ListFileState::kRead) return false;
    held.Release();
    return RewriteListFileInPlace(file, held.Content(), content);
  }
  const bool replaced = RetryWhileHeld([&] { return writer(temporary, content); }) && FlushToDisk(temporary) &&
                        TakeListFilePlace(file, temporary, held);
  if (!replaced) DeleteTemporaryFile(temporary);
  return replaced;
}

}  // namespace

Text MusicListFile() { return JoinTexts({AppDataDirectory(), "\\music.ini"}); }

MusicListIni::MusicListIni() : MusicListIni(MusicListFile()) {}

MusicListIni::MusicListIni(Text file, ContentWriter writer) : file_(std::move(file)), writer_(std::move(writer)) {}

bool MusicListIni::WriteContent(const Text& path, const ByteBlock& content) { return WriteWholeFile(path, {content}); }

// Every operation on the file holds the lock for its reading and writing
// alone, and leaves the file alone when the lock does not come: reads keep
// writers out and a replacement fails while another copy has the file open,
// so a copy that went on beside another could make it fail, or write over
// its change. The list box is filled after the lock is given back.
//
// The profile service makes the list with the entry (on a copy of its own),
// which then takes the list file's place: a program ended while the entry is
// stored leaves the list as it was or with the entry, byte for byte what the
// service makes of it.
void MusicListIni::StoreMusicEntry(const Text& name, const Text& path) {
  MusicListLock lock(file_);
  if (!lock.Owned()) return;
  HeldListFile held(file_);
  if (held.State() == ListFileState::kUnreadable || held.State() == ListFileState::kFolder) return;
  const std::optional<ByteBlock> content =
      ContentWithProfileValue(held.Content(), Text(kMusicSection), name, path, file_);
  if (content) ReplaceWholeFile(file_, held, *content, writer_);
}

Text MusicListIni::LookUpMusicPath(const Text& name) {
  MusicListLock lock(file_);
  if (!lock.Owned()) return Text();
  return ReadProfileValue(file_, Text(kMusicSection), name);
}

void MusicListIni::RemoveMusicEntry(const Text& name, MusicListView& list) {
  std::vector<Text> names;
  {
    MusicListLock lock(file_);
    if (!lock.Owned()) return;
    Text entryLine = MusicEntryLine(name, LookUpMusicPath(name));
    {
      HeldListFile held(file_);
      // A file that is there but cannot be read says nothing about the list:
      // neither the file nor the list box is touched.
      if (held.State() == ListFileState::kUnreadable) return;
      // A folder is left as it is, and gives the list an empty one.
      if (held.State() != ListFileState::kFolder) {
        // A damaged file (its text does not come back as the same bytes) is
        // left as it is, and so is the list, as for a file that cannot be read.
        const std::optional<ByteBlock> content = ListFileWithoutEntry(held.Content(), entryLine);
        if (!content) return;
        ReplaceWholeFile(file_, held, *content, writer_);
      }
    }
    names = MusicNamesAfterDeletion(ReadListText());
  }
  list.Refill(names);
}

void MusicListIni::LoadMusicList(MusicListView& list) {
  for (const Text& name : MusicNamesAtStart(ReadListText())) list.Append(name);
}

void MusicListIni::ReloadMusicList(MusicListView& list) { list.Refill(MusicNamesAfterDeletion(ReadListText())); }

Text MusicListIni::ReadListText() {
  MusicListLock lock(file_);
  if (!lock.Owned()) return Text();
  return ListFileText(ReadWholeFile(file_));
}

void LoadMusicList(MusicListView& list) { MusicListIni().LoadMusicList(list); }

}  // namespace soundboard
