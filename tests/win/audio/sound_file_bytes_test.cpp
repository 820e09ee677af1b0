// SoundFileBytes holds memory for the chunks in use only: a long file charges
// the system's commit limit for about one chunk while it plays, a part not
// loaded still reads as zeros, and a commit the system refuses is a read
// failure.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sound/sound_file_win.h"

namespace soundboard {
namespace {

constexpr size_t kChunk = SoundFileBytes::kChunkBytes;
constexpr size_t kFileBytes = 64 * kChunk;

// Bytes of span that hold committed memory.
size_t CommittedBytes(std::span<const uint8_t> span) {
  size_t committed = 0;
  const uint8_t* at = span.data();
  const uint8_t* const end = at + span.size();
  while (at < end) {
    MEMORY_BASIC_INFORMATION region;
    if (!VirtualQuery(at, &region, sizeof region)) break;
    const uint8_t* regionEnd = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    if (region.State == MEM_COMMIT) committed += size_t(std::min(regionEnd, end) - at);
    at = regionEnd;
  }
  return committed;
}

uint8_t ReadByte(std::span<const uint8_t> span, size_t offset) {
  return *static_cast<const volatile uint8_t*>(span.data() + offset);
}

class SoundFileBytesTest : public testing::Test {
 protected:
  // A 64-chunk file, empty (zero) but for the byte 0x5A at the start of each chunk.
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "sound_file_bytes_" + std::to_string(GetCurrentProcessId()) + ".wav";
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    for (size_t chunk = 0; chunk < kFileBytes / kChunk; ++chunk) {
      LARGE_INTEGER at;
      at.QuadPart = LONGLONG(chunk * kChunk);
      SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
      const uint8_t mark = 0x5A;
      DWORD written = 0;
      WriteFile(file, &mark, 1, &written, nullptr);
    }
    LARGE_INTEGER size;
    size.QuadPart = LONGLONG(kFileBytes);
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    file_ = SoundFile::Open(path_);
    ASSERT_NE(file_, nullptr);
    bytes_ = SoundFileBytes::Make(*file_);
    ASSERT_NE(bytes_, nullptr);
  }
  void TearDown() override {
    SetChunkReadHookForTests(nullptr);
    bytes_.reset();
    file_.reset();
    DeleteFileA(path_.c_str());
  }

  std::span<const uint8_t> ChunkAt(size_t chunk) const { return bytes_->All().subspan(chunk * kChunk, kChunk); }

  std::string path_;
  std::unique_ptr<SoundFile> file_;
  std::unique_ptr<SoundFileBytes> bytes_;
};

TEST_F(SoundFileBytesTest, CommitsOnlyTheChunksInUse) {
  const std::span<const uint8_t> all = bytes_->All();
  ASSERT_EQ(all.size(), kFileBytes);
  EXPECT_EQ(CommittedBytes(all), 0u) << "nothing is committed before it is read";

  ASSERT_TRUE(bytes_->Load(ChunkAt(0)));
  EXPECT_EQ(ReadByte(all, 0), 0x5A);
  EXPECT_LE(CommittedBytes(all), kChunk);

  // A reader going forward: the chunks behind it are given back.
  for (size_t chunk = 1; chunk < 40; ++chunk) {
    ASSERT_TRUE(bytes_->LoadAhead(ChunkAt(chunk))) << chunk;
    EXPECT_EQ(ReadByte(all, chunk * kChunk), 0x5A) << chunk;
    EXPECT_LE(CommittedBytes(all), kChunk) << chunk;
  }
}

TEST_F(SoundFileBytesTest, APartNotLoadedReadsAsZerosAndIsGivenBackWithItsChunk) {
  const std::span<const uint8_t> all = bytes_->All();
  ASSERT_TRUE(bytes_->Load(ChunkAt(0)));
  // A parser looking past what was loaded: a chunk never loaded, then one let go.
  EXPECT_EQ(ReadByte(all, 20 * kChunk), 0);
  EXPECT_EQ(ReadByte(all, 20 * kChunk + kChunk / 2), 0);
  ASSERT_TRUE(bytes_->LoadAhead(ChunkAt(5)));
  EXPECT_EQ(ReadByte(all, 0), 0) << "let go: zeros again";
  ASSERT_TRUE(bytes_->LoadAhead(ChunkAt(30)));
  // Chunk 20's stray pages went with it; the one read behind the reader (in
  // chunk 0, let go before) stays until the end.
  EXPECT_LE(CommittedBytes(all), kChunk + 4096) << "what the stray reads took is given back";
  ASSERT_TRUE(bytes_->Load(ChunkAt(20)));
  EXPECT_EQ(ReadByte(all, 20 * kChunk), 0x5A) << "and read from the file when it is loaded";
}

bool RefuseCommit() { return false; }

TEST_F(SoundFileBytesTest, ACommitTheSystemRefusesIsAReadFailure) {
  ASSERT_TRUE(bytes_->Load(ChunkAt(0)));
  SetChunkReadHookForTests(RefuseCommit);
  EXPECT_FALSE(bytes_->LoadAhead(ChunkAt(1)));
  EXPECT_FALSE(bytes_->Load(ChunkAt(2)));
  SetChunkReadHookForTests(nullptr);
  EXPECT_TRUE(bytes_->Load(ChunkAt(0))) << "a chunk read before stays read";
}

}  // namespace
}  // namespace soundboard
