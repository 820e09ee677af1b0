// The names of the temporary files beside music.ini, and the folder they
// go into.
#include "musiclist/list_temporary_file.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(ListTemporaryFile, NamesAreTheProgramsOwnWithEightHexDigits) {
  EXPECT_EQ(TemporaryFileName(0), "music.ini.soundboard-00000000.tmp");
  EXPECT_EQ(TemporaryFileName(0x1A2B), "music.ini.soundboard-00001A2B.tmp");
  EXPECT_EQ(TemporaryFileName(0xFFFFFFFF), "music.ini.soundboard-FFFFFFFF.tmp");
  for (uint32_t n : {0u, 0x9u, 0xA0u, 0xBEEFu, 0x10000u}) EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName(n))) << n;
}

// Only that form counts: the temporary files of other programs in the same
// folder (GetTempFileName's "mus1A2B.tmp" among them) are not the program's.
TEST(ListTemporaryFile, OnlyThatFormCountsAsOne) {
  struct Case {
    std::string_view name;
    bool temporary;
  };
  const Case cases[] = {
      {"music.ini.soundboard-00001a2b.tmp", true},  {"MUSIC.INI.SOUNDBOARD-00001A2B.TMP", true},
      {"music.ini.soundboard-1a2b.tmp", false},     {"music.ini.soundboard-000001a2b.tmp", false},
      {"music.ini.soundboard-0000XYZW.tmp", false}, {"music.ini.soundboard-00001a2b.txt", false},
      {"music.ini.soundboard-00001a2b.tmp~", false}, {"xmusic.ini.soundboard-00001a2b.tmp", false},
      {"mus1A2B.tmp", false},                       {"music.ini", false},
      {"", false},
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
