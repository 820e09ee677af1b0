#include "skin/skin_library_win.h"

#include <windows.h>

#include <vector>

#include "app/fatal_error_win.h"
#include "app/program_directory.h"
#include "skin/skin_images_win.h"
#include "skin/skin_set.h"
#include "textops/file_ops.h"

namespace soundboard {
namespace {

struct SkinLibraryBinding {
  HMODULE module = nullptr;
  SkinAttachEntry attach = nullptr;
};

SkinLibraryBinding& Binding() {
  static SkinLibraryBinding binding;
  return binding;
}

// A file that is no library fails to load quietly, without the system's
// own error box.
HMODULE LoadQuietly(const char* path) {
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(path);
  SetErrorMode(previous);
  return module;
}

// The kept entry point, or the library bound now: from the program's folder
// first, then through the system's search order. Never returns without one.
SkinAttachEntry BoundEntry() {
  SkinLibraryBinding& binding = Binding();
  if (binding.attach) return binding.attach;
  HMODULE module = LoadQuietly(SkinLibraryPath(ProgramDirectory()).c_str());
  if (!module) module = LoadQuietly(kSkinLibraryFileName);
  if (module) {
    if (FARPROC entry = GetProcAddress(module, kSkinLibraryExport)) {
      binding.module = module;
      binding.attach = reinterpret_cast<SkinAttachEntry>(reinterpret_cast<void*>(entry));
      return binding.attach;
    }
    FreeLibrary(module);
  }
  FailFatally(kSkinLibraryFailure);
}

}  // namespace

void InstallSkinLibrary() {
  const Text path = SkinLibraryPath(ProgramDirectory());
  if (FileExists(path)) return;
  WriteWholeFile(path, {SkinLibraryImage()});
  SetAttributes(path, FILE_ATTRIBUTE_HIDDEN);
}

void AttachSkinCopy(int32_t number, SkinAttachEntry attach) {
  const std::span<const uint8_t> image = SkinImage(number);
  std::vector<uint8_t> copy(image.begin(), image.end());  // the program's own block, released on return
  attach(copy.empty() ? nullptr : copy.data(), uint32_t(copy.size()), "", 0, 0, 0);
}

void ApplySkin(int32_t number) {
  InstallSkinLibrary();
  AttachSkinCopy(number, BoundEntry());
}

void UnloadSkinLibrary() {
  SkinLibraryBinding& binding = Binding();
  if (binding.module) FreeLibrary(binding.module);
  binding = {};
}

}  // namespace soundboard
