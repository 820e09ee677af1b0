#include "sound/sound_file_win.h"

#include <windows.h>

#include <algorithm>

#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

ChunkReadHook g_chunkReadHook = nullptr;

// The address ranges of the live SoundFileBytes, for the handler below.
constexpr size_t kMaxRanges = 64;
SRWLOCK g_rangesLock = SRWLOCK_INIT;
struct Range {
  uintptr_t begin, end;
};
Range g_ranges[kMaxRanges];
size_t g_rangeCount = 0;
bool g_handlerAdded = false;

bool InLiveRange(uintptr_t address) {
  AcquireSRWLockShared(&g_rangesLock);
  bool inside = false;
  for (size_t i = 0; i < g_rangeCount && !inside; ++i) {
    inside = address >= g_ranges[i].begin && address < g_ranges[i].end;
  }
  ReleaseSRWLockShared(&g_rangesLock);
  return inside;
}

// A read of a page of a live SoundFileBytes that holds no memory (a part
// never loaded or let go again) gets a zero page: what the span promises.
LONG CALLBACK CommitZeroPage(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const uintptr_t address = record.ExceptionInformation[1];
  if (!InLiveRange(address)) return EXCEPTION_CONTINUE_SEARCH;
  MEMORY_BASIC_INFORMATION page;
  if (!VirtualQuery(reinterpret_cast<void*>(address), &page, sizeof page) || page.State != MEM_RESERVE) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (!VirtualAlloc(reinterpret_cast<void*>(address), 1, MEM_COMMIT, PAGE_READWRITE)) return EXCEPTION_CONTINUE_SEARCH;
  return EXCEPTION_CONTINUE_EXECUTION;
}

bool AddRange(uint8_t* base, size_t size) {
  AcquireSRWLockExclusive(&g_rangesLock);
  if (!g_handlerAdded) g_handlerAdded = AddVectoredExceptionHandler(0, CommitZeroPage) != nullptr;
  const bool added = g_handlerAdded && g_rangeCount < kMaxRanges;
  if (added) g_ranges[g_rangeCount++] = {uintptr_t(base), uintptr_t(base) + size};
  ReleaseSRWLockExclusive(&g_rangesLock);
  return added;
}

void RemoveRange(uint8_t* base) {
  AcquireSRWLockExclusive(&g_rangesLock);
  for (size_t i = 0; i < g_rangeCount; ++i) {
    if (g_ranges[i].begin == uintptr_t(base)) {
      g_ranges[i] = g_ranges[--g_rangeCount];
      break;
    }
  }
  ReleaseSRWLockExclusive(&g_rangesLock);
}

}  // namespace

void SetChunkReadHookForTests(ChunkReadHook hook) { g_chunkReadHook = hook; }

std::unique_ptr<SoundFile> SoundFile::Open(const std::string& path) {
  // FILE_SHARE_READ only: the open fails while another handle may write, and
  // no handle opened later through Windows can write to the file.
  HANDLE handle = CreateFileW(WideFromText(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Names such as "CON" or a pipe open as devices, whose reads may block.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::unique_ptr<SoundFile>(new SoundFile(handle));
}

SoundFile::~SoundFile() { CloseHandle(handle_); }

std::unique_ptr<SoundFileBytes> SoundFileBytes::Make(const SoundFile& file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Handle(), &size) || size.QuadPart <= 0 ||
      static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    return nullptr;
  }
  // Address space only: memory is committed chunk by chunk as it is read.
  void* base = VirtualAlloc(nullptr, size_t(size.QuadPart), MEM_RESERVE, PAGE_READWRITE);
  if (!base) return nullptr;
  if (!AddRange(static_cast<uint8_t*>(base), size_t(size.QuadPart))) {
    VirtualFree(base, 0, MEM_RELEASE);  // no zeros for stray reads: as good as no memory
    return nullptr;
  }
  return std::unique_ptr<SoundFileBytes>(
      new SoundFileBytes(file.Handle(), static_cast<uint8_t*>(base), size_t(size.QuadPart)));
}

SoundFileBytes::SoundFileBytes(void* file, uint8_t* base, size_t size)
    : file_(file), base_(base), size_(size), read_((size + kChunkBytes - 1) / kChunkBytes, false) {}

SoundFileBytes::~SoundFileBytes() {
  RemoveRange(base_);
  VirtualFree(base_, 0, MEM_RELEASE);
}

bool SoundFileBytes::Load(std::span<const uint8_t> range) {
  if (range.empty()) return true;
  const size_t begin = size_t(range.data() - base_);
  const size_t end = begin + range.size();
  for (size_t chunk = begin / kChunkBytes; chunk * kChunkBytes < end; ++chunk) {
    if (!read_[chunk] && !ReadChunk(chunk)) return false;
  }
  return true;
}

bool SoundFileBytes::LoadAhead(std::span<const uint8_t> range) {
  const size_t firstNeeded = size_t(range.data() - base_) / kChunkBytes;
  for (; firstKept_ < firstNeeded; ++firstKept_) LetGo(firstKept_);
  return Load(range);
}

// A chunk is read whole, or the read has failed: a short read means the file
// has been cut since it was opened.
bool SoundFileBytes::ReadChunk(size_t chunk) {
  const size_t offset = chunk * kChunkBytes;
  const DWORD want = DWORD(std::min(kChunkBytes, size_ - offset));
  // The chunk's memory: committed now, given back when it is let go. A
  // commit the system refuses fails the read.
  if (g_chunkReadHook && !g_chunkReadHook()) return false;
  if (!VirtualAlloc(base_ + offset, want, MEM_COMMIT, PAGE_READWRITE)) return false;
  OVERLAPPED at{};
  at.Offset = DWORD(uint64_t(offset));
  at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
  DWORD got = 0;
  if (!ReadFile(file_, base_ + offset, want, &got, &at) || got != want) return false;
  read_[chunk] = true;
  return true;
}

// Gives the chunk's memory back (also pages that a stray read committed): it
// holds no memory again, and reads as zeros again.
void SoundFileBytes::LetGo(size_t chunk) {
  const size_t offset = chunk * kChunkBytes;
  const size_t bytes = std::min(kChunkBytes, size_ - offset);
  VirtualFree(base_ + offset, bytes, MEM_DECOMMIT);
  read_[chunk] = false;
}

}  // namespace soundboard
