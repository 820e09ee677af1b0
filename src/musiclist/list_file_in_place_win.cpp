/*
 * Rewrites the list file where it lies. A content that only grows is appended at the old end; any
 * other content is written from the start, flushed, and then cut to length. WriteAt does the
 * positioned writing that both paths share.
 */
#include "musiclist/list_file_in_place_win.h"

#include <windows.h>

#include <algorithm>
#include <span>

#include "platform/held_file_retry_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

bool WriteAt(HANDLE file, uint64_t at, std::span<const uint8_t> bytes) {
  LARGE_INTEGER position;
  position.QuadPart = LONGLONG(at);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so large spans go in pieces of at most 1 GiB; a write of zero
    // bytes ends the loop as a failure instead of spinning.
    const DWORD chunk = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace

bool RewriteListFileInPlace(const Text& file, const ByteBlock& old, const ByteBlock& now) {
  const std::wstring path = WideFromText(file);
  // Windows refuses to open a read-only file for writing; Wine grants it to
  // a process whose Unix user may write anyway (root), so ask first.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  HANDLE handle = INVALID_HANDLE_VALUE;
  const bool opened = RetryWhileHeld([&] {
    handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
  });
  if (!opened) return false;
  // Old must be a byte prefix of now: old "a=1\r\n" (5 bytes) and now "a=1\r\nb=2\r\n" write just
  // 5 bytes at offset 5; an equal now writes nothing.
  const bool appended = now.size() >= old.size() && std::equal(old.begin(), old.end(), now.begin());
  bool ok = appended ? WriteAt(handle, old.size(), std::span(now).subspan(old.size()))
                     : WriteAt(handle, 0, now) && FlushFileBuffers(handle) && SetEndOfFile(handle);
  if (!CloseHandle(handle)) ok = false;
  return ok;
}

}  // namespace soundboard
