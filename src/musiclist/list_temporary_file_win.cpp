/*
 * Makes, flushes and deletes the temporary list files, and clears stale ones. Every open and
 * delete goes through RetryWhileHeld, so a file held elsewhere for a moment is tried again.
 */
#include "musiclist/list_temporary_file_win.h"

#include "musiclist/list_temporary_file.h"
#include "platform/held_file_retry_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// Whether something stands under name: a file, a folder, or a file whose
// deletion is still pending (asked about, it answers "access denied").
bool NameIsTaken(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace

Text NewTemporaryFileBeside(const Text& file, DWORD& error, std::optional<uint32_t> firstNumber) {
  const Text folder = FolderOf(file);
  // The default start mixes the tick count with the process id shifted four bits, so copies
  // started in the same tick usually begin at different numbers. first + n wraps within uint32_t.
  const uint32_t first = firstNumber.value_or(GetTickCount() ^ (GetCurrentProcessId() << 4));
  // At most 65536 names are tried. Only ERROR_FILE_EXISTS moves on to the next name; any other
  // error ends the search with "" and that error.
  for (uint32_t n = 0; n <= 0xFFFF; ++n) {
    const Text temporary = JoinTexts({folder, TemporaryFileName(first + n)});
    const std::wstring path = WideFromText(temporary);
    const bool made = RetryWhileHeld([&] {
      HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
      }
      // A taken name is no folder's refusal: the next name is tried at once.
      const DWORD error = GetLastError();
      SetLastError(error == ERROR_ACCESS_DENIED && NameIsTaken(path) ? ERROR_FILE_EXISTS : error);
      return false;
    });
    if (made) return temporary;
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS) break;
  }
  return Text();
}

void RemoveStaleTemporaryFiles(const Text& folder) {
  const std::wstring wideFolder = WideFromText(folder);
  WIN32_FIND_DATAW found;
  // The wildcard only narrows the listing: "*" matches any run of characters, so
  // IsTemporaryFileName checks the exact form.
  HANDLE search = FindFirstFileW((wideFolder + L"music.ini.soundboard-*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryFileName(TextFromWide(found.cFileName))) {
      // A failed delete, such as of a file still open elsewhere, is ignored, and the search goes
      // on.
      DeleteFileW((wideFolder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool FlushToDisk(const Text& file) {
  const std::wstring path = WideFromText(file);
  return RetryWhileHeld([&] {
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(handle);
    // The handle is closed even when the flush failed; both must succeed for true.
    return CloseHandle(handle) && flushed;
  });
}

bool DeleteTemporaryFile(const Text& file) {
  const std::wstring path = WideFromText(file);
  return RetryWhileHeld([&] { return DeleteFileW(path.c_str()) != 0; });
}

}  // namespace soundboard
