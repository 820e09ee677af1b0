#include "musiclist/open_file_dialog_win.h"

#include <commdlg.h>

#include <algorithm>

#include "textops/unicode_escape.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The longest path accepted for a chosen file, in bytes of code page 936: as
// many as a path has characters there.
constexpr size_t kLongestPath = MAX_PATH - 1;

// The length of path in code page 936, where a character that GBK lacks
// (held as an escape) counts as the one double-byte character a code page
// of that kind gives it, not as the bytes of its escape.
size_t LengthInCodePage936(std::string_view path) {
  size_t length = 0;
  for (size_t at = 0; at < path.size();) {
    const std::optional<ParsedEscape> escape = UnicodeEscapeAt(path.substr(at));
    at += escape ? escape->length : 1;
    length += escape ? 2 : 1;
  }
  return length;
}

}  // namespace

std::optional<Text> OpenFileDialog::ChooseFile() {
  // The initial file name. A path of more than MAX_PATH - 1 characters is no
  // text of the program's (it is longer than kLongestPath bytes).
  wchar_t path[MAX_PATH] = {};
  const std::wstring last = WideFromText(lastPath_);
  std::copy_n(last.begin(), std::min(last.size(), size_t(MAX_PATH - 1)), path);

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  // One file type, selected: its description, its patterns, and the end.
  static const wchar_t kFilter[] = L"MP3/WAV\0*.mp3;*.wav\0";
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  // No title and no initial folder: the system's own. No OFN_NOCHANGEDIR: the
  // dialog may change the current directory. No OFN_ALLOWMULTISELECT.
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  // A path the program's texts cannot hold as it is (the escape of a byte,
  // U+DC80..U+DCFF, alone in a name), or a longer one than code page 936
  // takes, is as if nothing was chosen: stored, it would be an entry that
  // plays nothing and cannot be deleted.
  bool exact = false;
  Text chosen = TextFromWide(path, &exact);
  if (!exact || LengthInCodePage936(chosen) > kLongestPath) return std::nullopt;
  lastPath_ = std::move(chosen);
  return lastPath_;
}

}  // namespace soundboard
