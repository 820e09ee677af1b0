// The names of the temporary files beside music.ini, and the folder they
// go into.
#include "musiclist/list_temporary_file.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(ListTemporaryFile, NamesAreMusFourHexDigitsTmp) {
  EXPECT_EQ(TemporaryFileName(0), "mus0000.tmp");
  EXPECT_EQ(TemporaryFileName(0x1A2B), "mus1A2B.tmp");
  EXPECT_EQ(TemporaryFileName(0xFFFF), "musFFFF.tmp");
  EXPECT_EQ(TemporaryFileName(0x12345), "mus2345.tmp");  // the low 16 bits
  for (uint32_t n : {0u, 0x9u, 0xA0u, 0xBEEFu, 0x10000u}) EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName(n))) << n;
}

TEST(ListTemporaryFile, OnlyThatFormCountsAsOne) {
  struct Case {
    std::string_view name;
    bool temporary;
  };
  const Case cases[] = {
      {"mus1a2b.tmp", true},   {"MUS1A2B.TMP", true},   {"Mus00fF.Tmp", true},  {"mus.tmp", false},
      {"mus123.tmp", false},   {"mus12345.tmp", false}, {"musXYZW.tmp", false}, {"music.tmp", false},
      {"mus1A2B.txt", false},  {"mus1A2B.tmp~", false}, {"xmus1A2B.tmp", false}, {"music.ini", false},
      {"", false},             {"mus1A2Btmp.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
}

TEST(ListTemporaryFile, FolderKeepsItsLastBackslash) {
  EXPECT_EQ(FolderOf("C:\\Users\\ann\\AppData\\Roaming\\\\music.ini"), "C:\\Users\\ann\\AppData\\Roaming\\\\");
  EXPECT_EQ(FolderOf("\\music.ini"), "\\");
  EXPECT_EQ(FolderOf("C:\\music.ini"), "C:\\");
  EXPECT_EQ(FolderOf("music.ini"), "");
  // The second byte of 運 (DF 5C) is no "\".
  EXPECT_EQ(FolderOf("D:\\a\\運"), "D:\\a\\");
}

}  // namespace
}  // namespace soundboard
