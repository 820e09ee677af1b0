// SkinH_EL.dll: one call skins every window of the calling thread, those
// that exist and those created later.

#include <windows.h>

#include "skinlib/skin_theme_win.h"
#include "skinlib/window_skin_win.h"

// The one export. data/size: a skin image, copied before the call returns.
// password, hue, saturation and brightness are accepted and not used.
//
// Which windows it covers: the windows of the calling thread, those that
// exist at the call and those that thread creates later (a creation hook on
// that thread). Windows of other threads are never skinned, whether they
// exist or come later; a call from another thread covers that thread the
// same way.
//
// Lifetime: from the first accepted call on, the library stays in the
// process until it ends (the module is pinned): a window procedure of the
// library may sit anywhere in a window's chain (subclassed again after the
// skin, by the host or a third party), and no unload can take it from there.
// FreeLibrary by the host is then harmless and unloads nothing.
//
// Result: nonzero when the image was accepted and the thread is covered; 0
// when the image was rejected (nothing changed), or when the module could not
// be pinned or the creation hook could not be set (windows that exist may or
// may not be skinned then, later ones are not).
extern "C" __declspec(dllexport) int __stdcall SkinH_AttachRes(const unsigned char* data, unsigned size,
                                                               const char* password, int hue, int saturation,
                                                               int brightness) {
  (void)password, (void)hue, (void)saturation, (void)brightness;
  if (!soundboard::skinlib::LoadTheme(data, size)) return 0;
  return soundboard::skinlib::AttachThread() ? 1 : 0;
}

// Nothing here: DllMain runs under the loader lock, where calls into User32
// or GDI (or anything else that takes a lock) may deadlock. The library is
// pinned once it has skinned anything, so it is never unloaded while a window
// can still reach its code; at the end of the process nothing needs undoing.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
