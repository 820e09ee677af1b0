#include "musiclist/open_file_dialog_win.h"

#include <commdlg.h>

#include <algorithm>

#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The longest path a text of the program may hold for a chosen file: as many
// bytes as a path has characters on a system of code page 936.
constexpr size_t kLongestPath = MAX_PATH - 1;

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
  // A path the program's texts cannot hold as it is (a lone surrogate in a
  // name), or one longer than they hold, is as if nothing was chosen: stored,
  // it would be an entry that plays nothing and cannot be deleted.
  bool exact = false;
  Text chosen = TextFromWide(path, &exact);
  if (!exact || chosen.size() > kLongestPath) return std::nullopt;
  lastPath_ = std::move(chosen);
  return lastPath_;
}

}  // namespace soundboard
