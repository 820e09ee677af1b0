#include "musiclist/list_temporary_file_win.h"

#include "musiclist/list_temporary_file.h"
#include "textops/wide_text_win.h"

namespace soundboard {

Text NewTemporaryFileBeside(const Text& file, DWORD& error) {
  const Text folder = FolderOf(file);
  const DWORD first = GetTickCount() ^ (GetCurrentProcessId() << 4);
  for (DWORD n = 0; n <= 0xFFFF; ++n) {
    const Text temporary = JoinTexts({folder, TemporaryFileName(first + n)});
    HANDLE handle = CreateFileW(WideFromText(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
      return temporary;
    }
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS) break;
  }
  return Text();
}

void RemoveStaleTemporaryFiles(const Text& folder) {
  const std::wstring wideFolder = WideFromText(folder);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((wideFolder + L"mus*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryFileName(TextFromWide(found.cFileName))) {
      DeleteFileW((wideFolder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool FlushToDisk(const Text& file) {
  HANDLE handle = CreateFileW(WideFromText(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool flushed = FlushFileBuffers(handle);
  return CloseHandle(handle) && flushed;
}

}  // namespace soundboard
