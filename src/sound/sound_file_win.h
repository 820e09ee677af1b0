#pragma once
// A sound file held open while it plays, and its bytes, read as they are
// needed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace soundboard {

// The file opened for reading and shared with readers only, so that a file
// that someone holds open for writing is refused.
class SoundFile {
 public:
  // nullptr unless path names a file on disk that can be opened now: missing
  // files, folders, devices, files without read access and files held open
  // for writing are refused. path is in the ANSI code page.
  static std::unique_ptr<SoundFile> Open(const std::string& path);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  void* Handle() const { return handle_; }  // a Windows HANDLE

 private:
  explicit SoundFile(void* handle) : handle_(handle) {}
  void* handle_;
};

// Tests only: called on the stream's thread before each chunk is read from
// the file, so that a test can hold a read as a drive that stops answering
// would. nullptr (the program's case): none.
// Returning false refuses the chunk's commit, as a system at its commit
// limit would.
using ChunkReadHook = bool (*)();
void SetChunkReadHookForTests(ChunkReadHook hook);

// The file's bytes in one span the size of the file, read into it with
// ReadFile a chunk at a time as they are asked for.
//
// Why not a mapping of the file: reading a mapped page that the file no
// longer backs (its drive gone, the file cut short by another program) raises
// an exception that C++ cannot catch, and the program dies. Here such a read
// is a Load that returns false, and the sound ends there.
//
// Why one span: the parsers and decoders take the file as a span and keep
// their offsets into it. The span is address space set aside for the whole
// file, but memory is committed only for the chunks in use: a chunk is
// committed when it is read into, and given back (decommitted) when it is let
// go, so a multi-gigabyte file charges the system's commit limit for about
// one chunk however long it plays. A commit that the system refuses is a
// read failure: the Load returns false and the sound ends there.
//
// A part not loaded reads as zeros, in which the parsers find neither frames
// nor chunks: a parser looking past what was loaded (a tag that claims more
// bytes than were read) touches address space without memory, and a handler
// of this module commits that page, zero, for it. The page is given back
// with its chunk; one read behind a forward reader's let-go chunks stays
// until the bytes are released. A decoder loads each range before it reads it
// (LoadAhead), and the chunks wholly behind it are let go.
class SoundFileBytes {
 public:
  static constexpr size_t kChunkBytes = 1 << 20;

  // nullptr when the file is empty, does not fit in the address space, or no
  // memory can be set aside for it. Reads nothing yet.
  static std::unique_ptr<SoundFileBytes> Make(const SoundFile& file);
  ~SoundFileBytes();
  SoundFileBytes(const SoundFileBytes&) = delete;
  SoundFileBytes& operator=(const SoundFileBytes&) = delete;

  std::span<const uint8_t> All() const { return {base_, size_}; }

  // Commits and reads the chunks of range (a part of All()) not read yet.
  // False on a read error, a commit the system refuses, or when the file now
  // ends before range does.
  bool Load(std::span<const uint8_t> range);

  // As Load, for a reader that goes forward: the chunks wholly before range
  // are let go first (their memory is given back; they read as zeros again).
  bool LoadAhead(std::span<const uint8_t> range);

 private:
  SoundFileBytes(void* file, uint8_t* base, size_t size);
  bool ReadChunk(size_t chunk);
  void LetGo(size_t chunk);

  void* file_;  // the SoundFile's handle; the SoundFile outlives this
  uint8_t* base_;
  size_t size_;
  std::vector<bool> read_;  // per chunk
  size_t firstKept_ = 0;    // chunks before it have been let go
};

}  // namespace soundboard
