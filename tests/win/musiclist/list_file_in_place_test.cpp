// The list file written in place: whatever the new content, the file ends
// up holding it, and a read-only file is left as it is. (What an end of the
// program part way leaves is tested end to end: test_music_list_kills.)
#include "musiclist/list_file_in_place_win.h"

#include <gtest/gtest.h>

#include "../textops/temp_folder_win.h"

namespace soundboard {
namespace {

ByteBlock Bytes(std::string_view text) { return ByteBlock(text.begin(), text.end()); }

TEST(ListFileInPlace, TheFileHoldsTheNewContent) {
  struct Case {
    const char* what;
    std::string_view old;
    std::string_view now;
  };
  const Case cases[] = {
      {"an entry added at the end", "[音乐]\r\na=1\r\n", "[音乐]\r\na=1\r\nb=2\r\n"},
      {"an entry deleted", "[音乐]\r\na=1\r\nb=2\r\nc=3\r\n", "[音乐]\r\na=1\r\nc=3\r\n"},
      {"an entry added before another section", "[音乐]\r\na=1\r\n[x]\r\ny=1\r\n",
       "[音乐]\r\na=1\r\nb=2\r\n[x]\r\ny=1\r\n"},
      {"the same", "[音乐]\r\na=1\r\n", "[音乐]\r\na=1\r\n"},
      {"the last entry deleted", "[音乐]\r\na=1\r\n", "[音乐]\r\n"},
      {"an empty file gets a list", "", "[音乐]\r\na=1\r\n"},
  };
  TempFolder folder;
  const std::string file = folder / "music.ini";
  for (const Case& c : cases) {
    ASSERT_TRUE(PutFileBytes(file, std::string(c.old)));
    EXPECT_TRUE(RewriteListFileInPlace(file, Bytes(c.old), Bytes(c.now))) << c.what;
    EXPECT_EQ(FileBytes(file), c.now) << c.what;
  }
}

TEST(ListFileInPlace, AReadOnlyFileIsLeftAsItIs) {
  TempFolder folder;
  const std::string file = folder / "music.ini";
  ASSERT_TRUE(PutFileBytes(file, "[音乐]\r\na=1\r\n"));
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(RewriteListFileInPlace(file, Bytes("[音乐]\r\na=1\r\n"), Bytes("[音乐]\r\n")));
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FileBytes(file), "[音乐]\r\na=1\r\n");
}

}  // namespace
}  // namespace soundboard
