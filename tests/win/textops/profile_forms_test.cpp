// The profile operations over a file in each form it can take, whatever the
// system's code page (this test runs under several): the value written is
// the one read, and the file keeps its form and everything else it holds.
#include <gtest/gtest.h>

#include "temp_folder_win.h"
#include "textops/file_ops.h"
#include "textops/text_file_form_win.h"

namespace soundboard {
namespace {

std::string AsString(const ByteBlock& bytes) { return std::string(bytes.begin(), bytes.end()); }

const Text kSection = "\xD2\xF4\xC0\xD6";                         // 音乐
const Text kList = "[\xD2\xF4\xC0\xD6]\r\nsong=C:\\s.mp3\r\n";     // [音乐] / song=C:\s.mp3
const Text kKorean = "<U+AC00>";                          // 가
const Text kKoreanPath = "D:\\<U+AC00>\\<U+1F600>.mp3";  // D:\가\😀.mp3

class ProfileForms : public testing::Test {
 protected:
  TempFolder folder_;
  const std::string file_ = folder_ / "music.ini";
};

TEST_F(ProfileForms, EachFormTakesAnEntryAndKeepsItsForm) {
  for (TextFileForm form :
       {TextFileForm::kPlain, TextFileForm::kUtf16Le, TextFileForm::kUtf16Be, TextFileForm::kUtf8}) {
    SCOPED_TRACE(int(form));
    ASSERT_TRUE(PutFileBytes(file_, AsString(EncodeTextFile(form, kList))));
    EXPECT_EQ(ReadProfileValue(file_, kSection, "song"), "C:\\s.mp3");
    EXPECT_EQ(ReadProfileValue(file_, kSection, kKorean), "");

    EXPECT_TRUE(WriteProfileValue(file_, kSection, kKorean, kKoreanPath));
    EXPECT_EQ(FileBytes(file_), AsString(EncodeTextFile(form, kList + kKorean + "=" + kKoreanPath + "\r\n")));
    EXPECT_EQ(ReadProfileValue(file_, kSection, kKorean), kKoreanPath);
    EXPECT_EQ(ReadProfileValue(file_, kSection, "song"), "C:\\s.mp3");
  }
}

TEST_F(ProfileForms, AMissingFileIsMadeInThePlainForm) {
  EXPECT_TRUE(WriteProfileValue(file_, kSection, "song", "C:\\s.mp3"));
  EXPECT_EQ(FileBytes(file_), kList);
}

// Bytes that are no characters, and what lies beyond a zero byte, are the
// user's: a write keeps them as they were.
TEST_F(ProfileForms, AWriteKeepsBytesOfNoCharacterAndWhatFollowsAZero) {
  const std::string odd = kList + "odd=C:\\\x81\xFF.mp3\r\n";
  const std::string tail("\0after=1\r\n", 10);
  ASSERT_TRUE(PutFileBytes(file_, odd + tail));
  EXPECT_TRUE(WriteProfileValue(file_, kSection, "new", "C:\\n.mp3"));
  EXPECT_EQ(FileBytes(file_), odd + "new=C:\\n.mp3\r\n" + tail);
  EXPECT_EQ(ReadProfileValue(file_, kSection, "odd"), "C:\\\x81\xFF.mp3");
}

TEST_F(ProfileForms, ADamagedUnicodeFileIsNotWritten) {
  const std::string damaged = "\xEF\xBB\xBF[\xE9\x9F\xB3\xE4\xB9\x90]\r\nsong=C:\\\xC0\xAF.mp3\r\n";
  ASSERT_TRUE(PutFileBytes(file_, damaged));
  EXPECT_FALSE(WriteProfileValue(file_, kSection, "new", "C:\\n.mp3"));
  EXPECT_EQ(FileBytes(file_), damaged);
}

}  // namespace
}  // namespace soundboard
