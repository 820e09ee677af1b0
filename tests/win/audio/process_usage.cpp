/*
 * Counts what this process holds as the system lists it: threads from a toolhelp snapshot filtered
 * by process id, and handles from the system-wide handle list, keeping this process's entries
 * whose type is not Event, Semaphore or Mutant. Neither keeps state between calls.
 */
#include "process_usage.h"

#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace soundboard {
namespace {

// One row of the system handle list; only the owner's process id and the handle value are read
// here.
struct HandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};
constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation = SYSTEM_INFORMATION_CLASS(16);
constexpr NTSTATUS kInfoLengthMismatch = NTSTATUS(0xC0000004L);

// Whether handle, one of this process's, is an event, a semaphore or a mutex.
bool IsLock(HANDLE handle) {
  // Room for the type record plus up to 256 bytes for the name its string points into.
  alignas(PUBLIC_OBJECT_TYPE_INFORMATION) BYTE info[sizeof(PUBLIC_OBJECT_TYPE_INFORMATION) + 256];
  ULONG length = 0;
  if (NtQueryObject(handle, ObjectTypeInformation, info, sizeof info, &length) < 0) return false;
  const UNICODE_STRING& type = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(info)->TypeName;
  const std::wstring_view name(type.Buffer, type.Length / sizeof(wchar_t));
  return name == L"Event" || name == L"Semaphore" || name == L"Mutant";
}

}  // namespace

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

size_t ResourceHandlesOfThisProcess() {
  std::vector<BYTE> buffer(1 << 20);
  ULONG needed = 0;
  NTSTATUS status;
  // The list can grow between calls, so the query is retried with at least double the room until
  // it fits or fails otherwise.
  while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(), ULONG(buffer.size()),
                                            &needed)) == kInfoLengthMismatch) {
    buffer.resize(std::max<size_t>(needed, buffer.size() * 2));
  }
  if (status < 0) return 0;
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  const DWORD self = GetCurrentProcessId();
  return size_t(std::count_if(list->entries, list->entries + list->count, [&](const HandleEntry& entry) {
    // The value is this process's own handle, so it can be asked its type directly.
    return entry.ownerProcessId == self && !IsLock(HANDLE(ULONG_PTR(entry.value)));
  }));
}

}  // namespace soundboard
