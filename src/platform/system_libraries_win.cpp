#include "platform/system_libraries_win.h"

#include <delayimp.h>

namespace soundboard {
namespace {

// What a delay-loaded function that cannot be bound does instead: fails as it
// fails. Every delay-loaded function returns an integer or a handle; on
// x64 one calling convention serves every signature.
INT_PTR WINAPI FailsWithZero() { return 0; }          // avrt: no handle; comdlg32: FALSE, cancelled
INT_PTR WINAPI FailsWithMmError() { return 1; }       // msacm32: MMSYSERR_ERROR

FARPROC FailingStandIn(const char* dll) {
  if (dll && lstrcmpiA(dll, "msacm32.dll") == 0) return reinterpret_cast<FARPROC>(&FailsWithMmError);
  return reinterpret_cast<FARPROC>(&FailsWithZero);
}

FARPROC WINAPI BeforeDelayLoad(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary) return nullptr;  // the helper's own way for the rest
  wchar_t name[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, info->szDll, -1, name, MAX_PATH)) name[0] = 0;
  HMODULE module = name[0] ? LoadSystemLibrary(name) : nullptr;
  // Not in the system folder: the helper must not search further (returning
  // nullptr would make it call LoadLibraryA). The program's own module
  // stands in: no function is found in it, and each one gets its failing
  // stand-in below.
  return reinterpret_cast<FARPROC>(module ? module : GetModuleHandleW(nullptr));
}

FARPROC WINAPI DelayLoadFailed(unsigned notification, PDelayLoadInfo info) {
  if (notification == dliFailGetProc) return FailingStandIn(info->szDll);
  return nullptr;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadLibraryQuietly(const wchar_t* path) {
  DWORD previous = 0;
  const bool set = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
  HMODULE module = LoadLibraryW(path);
  if (set) SetThreadErrorMode(previous, nullptr);
  return module;
}

}  // namespace soundboard

// The delay-load helper of libmingwex calls these (see the CMake file).
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = soundboard::BeforeDelayLoad;
PfnDliHook __pfnDliFailureHook2 = soundboard::DelayLoadFailed;
}
