// SkinH_EL.dll: one call skins every window of the calling thread, those
// that exist and those created later.

#include <windows.h>

#include "skinlib/skin_theme_win.h"
#include "skinlib/window_skin_win.h"

namespace {

HINSTANCE g_module = nullptr;

}  // namespace

// data/size: a skin image, copied before the call returns. password, hue,
// saturation and brightness are accepted and not used. Nonzero when the image
// was accepted; 0 (and nothing changed) when it was not.
extern "C" __declspec(dllexport) int __stdcall SkinH_AttachRes(const unsigned char* data, unsigned size,
                                                               const char* password, int hue, int saturation,
                                                               int brightness) {
  (void)password, (void)hue, (void)saturation, (void)brightness;
  if (!soundboard::skinlib::LoadTheme(data, size)) return 0;
  soundboard::skinlib::AttachThread(g_module);
  return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Unloaded while the process goes on: no window may keep our procedure.
    soundboard::skinlib::DetachAll();
    soundboard::skinlib::ReleaseTheme();
  }
  return TRUE;
}
