#include "sound/sound_file_win.h"

#include <windows.h>

#include <algorithm>

namespace soundboard {
namespace {

ChunkReadHook g_chunkReadHook = nullptr;

}  // namespace

void SetChunkReadHookForTests(ChunkReadHook hook) { g_chunkReadHook = hook; }

std::unique_ptr<SoundFile> SoundFile::Open(const std::string& path) {
  // FILE_SHARE_READ only: the open fails while another handle may write, and
  // no handle opened later through Windows can write to the file.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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
  // Committed at once, so that every byte of the span can be read; the
  // system hands out a page only when something is written to it.
  void* base = VirtualAlloc(nullptr, size_t(size.QuadPart), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!base) return nullptr;
  return std::unique_ptr<SoundFileBytes>(
      new SoundFileBytes(file.Handle(), static_cast<uint8_t*>(base), size_t(size.QuadPart)));
}

SoundFileBytes::SoundFileBytes(void* file, uint8_t* base, size_t size)
    : file_(file), base_(base), size_(size), read_((size + kChunkBytes - 1) / kChunkBytes, false) {}

SoundFileBytes::~SoundFileBytes() { VirtualFree(base_, 0, MEM_RELEASE); }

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
  for (; firstKept_ < firstNeeded; ++firstKept_) {
    if (read_[firstKept_]) LetGo(firstKept_);
  }
  return Load(range);
}

// A chunk is read whole, or the read has failed: a short read means the file
// has been cut since it was opened.
bool SoundFileBytes::ReadChunk(size_t chunk) {
  const size_t offset = chunk * kChunkBytes;
  const DWORD want = DWORD(std::min(kChunkBytes, size_ - offset));
  // Committed again, should letting it go have left it without memory.
  if (!VirtualAlloc(base_ + offset, want, MEM_COMMIT, PAGE_READWRITE)) return false;
  if (g_chunkReadHook) g_chunkReadHook();
  OVERLAPPED at{};
  at.Offset = DWORD(uint64_t(offset));
  at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
  DWORD got = 0;
  if (!ReadFile(file_, base_ + offset, want, &got, &at) || got != want) return false;
  read_[chunk] = true;
  return true;
}

// Gives the chunk's memory back and leaves it committed and zero again, so
// that a stray read of it still reads (zeros) rather than faults.
void SoundFileBytes::LetGo(size_t chunk) {
  const size_t offset = chunk * kChunkBytes;
  const size_t bytes = std::min(kChunkBytes, size_ - offset);
  VirtualFree(base_ + offset, bytes, MEM_DECOMMIT);
  VirtualAlloc(base_ + offset, bytes, MEM_COMMIT, PAGE_READWRITE);
  read_[chunk] = false;
}

}  // namespace soundboard
