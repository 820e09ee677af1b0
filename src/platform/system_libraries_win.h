#pragma once
// How every library reaches the program, in one place.
//
// - Load-time imports of soundboard.exe (kernel32, user32, gdi32, comctl32,
//   shell32, winmm ...): bound by the system loader when the program
//   starts, before any code of ours runs.
// - Delay-loaded system libraries (msacm32: the codec manager; avrt: the
//   audio-thread priority service; comdlg32: the open-file dialog; ole32:
//   COM, first used once the window shows; see
//   cmake/DelayLoad.cmake): bound at their first call, from the system folder
//   only (LOAD_LIBRARY_SEARCH_SYSTEM32, through the delay-load hooks defined
//   in system_libraries_win.cpp), never from the program's folder or the
//   current directory. A library or function that cannot be bound there is
//   not used: each call of it fails as that function fails (avrt: no
//   priority boost; msacm32: the file does not decode; comdlg32: the dialog
//   is cancelled; ole32: no sound device opens), the program goes on.
// - Other system libraries loaded by hand: through LoadSystemLibrary below,
//   the same way.
// - The skinning library SkinH_EL.dll loads dwmapi (the desktop compositor,
//   optional) itself, from the system folder only, the same way
//   (src/skinlib/frame_skin_win.cpp): it cannot use this code.
// - SkinH_EL.dll itself: by its full path in ProgramDirectory
//   first, then by its plain name through the system's standard search
//   order. The one library that the standard search order may find, as
//   described; LoadLibraryQuietly below.

#include <windows.h>

namespace soundboard {

// name (a system library such as L"avrt.dll") from the system folder only;
// nullptr when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// LoadLibraryW(path), standard search order included, without the system's
// error box for a file that is no loadable library (the calling thread's
// error mode only, not the process's).
HMODULE LoadLibraryQuietly(const wchar_t* path);

}  // namespace soundboard
