#include "skin/skin_library_win.h"

#include <windows.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/held_file_retry_win.h"
#include "platform/system_libraries_win.h"
#include "skin/skin_images_win.h"
#include "skin/skin_library_file.h"
#include "textops/file_ops.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

struct SkinLibraryBinding {
  HMODULE module = nullptr;
  SkinAttachEntry attach = nullptr;
};

SkinInstallHook g_installHook = nullptr;
constexpr size_t kInstallPieceBytes = 16 * 1024;

SkinLibraryBinding& Binding() {
  static SkinLibraryBinding binding;
  return binding;
}

// The kept entry point, or the library bound now: from the program's folder
// first, then by its plain name through the system's standard search order
// (the one library loaded that way, see platform/system_libraries_win.h). A
// file that is no library fails quietly, without the system's own error box.
// nullptr when neither binds.
SkinAttachEntry BoundEntry(const Text& programFolder) {
  SkinLibraryBinding& binding = Binding();
  if (binding.attach) return binding.attach;
  HMODULE module = LoadLibraryQuietly(WideFromText(SkinLibraryPath(programFolder)).c_str());
  if (!module) module = LoadLibraryQuietly(WideFromText(kSkinLibraryFileName).c_str());
  if (module) {
    if (FARPROC entry = GetProcAddress(module, kSkinLibraryExport)) {
      binding.module = module;
      binding.attach = reinterpret_cast<SkinAttachEntry>(reinterpret_cast<void*>(entry));
      return binding.attach;
    }
    FreeLibrary(module);
  }
  return nullptr;
}

}  // namespace

void SetSkinInstallHookForTests(SkinInstallHook hook) { g_installHook = hook; }

// Never a partial file under the library's name: the image goes into a
// temporary file of the same folder (so that the move is a rename on one
// volume), is flushed to the disk, and only then gets the library's name, by
// a move that never replaces a file (another copy of the program that won
// the race keeps its file). An interruption at any point leaves either no
// library file or a complete one, at worst beside a hidden temporary file.
// A new file that another program (a virus scanner, say) holds for a moment,
// or a folder that refuses a new file for a moment, is waited for, a second
// or so, at each step.
void InstallSkinLibrary(const Text& folder) {
  const Text path = SkinLibraryPath(folder);
  if (FileExists(path)) return;
  const std::wstring directory = WideFromText(folder + "\\");  // the library's own folder, also for "C:" and ""
  const std::wstring prefix = WideFromText(kSkinLibraryTemporaryPrefix);
  wchar_t temporary[MAX_PATH] = {};
  if (!RetryWhileHeld([&] { return GetTempFileNameW(directory.c_str(), prefix.c_str(), 0, temporary) != 0; })) {
    return;  // else created, empty
  }
  HANDLE file = INVALID_HANDLE_VALUE;
  const bool opened = RetryWhileHeld([&] {
    file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    return file != INVALID_HANDLE_VALUE;
  });
  if (!opened) {
    DeleteFileW(temporary);
    return;
  }
  std::span<const uint8_t> rest = SkinLibraryImage();
  bool written = true;
  while (written && !rest.empty()) {
    DWORD piece = DWORD(std::min<size_t>(rest.size(), kInstallPieceBytes));
    DWORD done = 0;
    written = WriteFile(file, rest.data(), piece, &done, nullptr) && done == piece;
    rest = rest.subspan(written ? piece : rest.size());
    if (written && g_installHook && !g_installHook(SkinLibraryImage().size() - rest.size())) {
      CloseHandle(file);  // "killed" here: the system closes the handle, the file stays
      return;
    }
  }
  written = written && FlushFileBuffers(file);
  if (!CloseHandle(file)) written = false;
  if (written && g_installHook && !g_installHook(SkinLibraryImage().size() + 1)) return;  // between write and move
  const std::wstring library = WideFromText(path);
  const auto move = [&] { return MoveFileExW(temporary, library.c_str(), MOVEFILE_WRITE_THROUGH) != 0; };
  if (!written || !RetryWhileHeld(move)) {
    // A full disk, another copy's file that stands already, or a temporary
    // file held for longer than the program waits.
    RetryWhileHeld([&] { return DeleteFileW(temporary) != 0; });
    return;
  }
  SetAttributes(path, FILE_ATTRIBUTE_HIDDEN);
}

void AttachSkinCopy(int32_t number, SkinAttachEntry attach) {
  const std::span<const uint8_t> image = SkinImage(number);
  std::vector<uint8_t> copy(image.begin(), image.end());  // the program's own block, released on return
  attach(copy.empty() ? nullptr : copy.data(), uint32_t(copy.size()), "", 0, 0, 0);
}

bool ApplySkin(const Text& programFolder, int32_t number) {
  InstallSkinLibrary(programFolder);
  const SkinAttachEntry attach = BoundEntry(programFolder);
  if (!attach) return false;
  AttachSkinCopy(number, attach);
  return true;
}

void UnloadSkinLibrary() {
  SkinLibraryBinding& binding = Binding();
  if (binding.module) FreeLibrary(binding.module);
  binding = {};
}

}  // namespace soundboard
