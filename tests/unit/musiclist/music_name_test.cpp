#include "musiclist/music_name.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(MusicName, IsTheFileNameWithoutFolderAndLastExtension) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\Music\\song.mp3", "song"},
      {"C:\\dir\\song.mp3", "song"},
      {"D:\\Show\\live.set.wav", "live.set"},
      // 運 is DF 5C: its second byte is not a "\".
      {"D:\\a\\運.mp3", "運"},
      {"D:\\運\\運運.wav", "運運"},
      // The last "." of the whole path counts, even in a folder name.
      {"C:\\my.music\\song", "my"},
      // Only an extension, or no "." at all: the empty name.
      {"D:\\x\\.mp3", ""},
      {"C:\\Music\\song", ""},
      {"", ""},
      // No folder.
      {"song.mp3", "song"},
      {"\\song.mp3", "song"},
      {"C:song.mp3", "C:song"},
      // Upper-case extensions and Chinese names.
      {"E:\\音乐\\掌声.MP3", "掌声"},
      // Names beyond GBK, as the program's texts hold them: 가 and 😀.
      {"D:\\<U+AC00>\\<U+1F600>.mp3", "<U+1F600>"},
      {"D:\\music\\<U+AC00>.<U+1F600>", "<U+AC00>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicNameFromPath(c.path), c.name) << c.path;
  }
}

TEST(StoredMusicName, IsANameTheProfileServiceKeepsAsItStands) {
  struct Case {
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      // Names the service keeps are kept byte for byte.
      {"song", "song"},
      {"運", "運"},
      {"", ""},
      {"a]b", "a]b"},
      {"a[b", "a[b"},
      {";semi", ";semi"},
      {"#hash", "#hash"},
      {"Live mix", "Live mix"},
      {"\xA1\xA1wide", "\xA1\xA1wide"},  // a full-width space is no space to it
      {"\x81]z", "\x81]z"},                // a GBK character whose second byte is "]"
      // A leading "[" would start a section header.
      {"[Live] Intro", "［Live] Intro"},
      {"[x", "［x"},
      {"[[x]", "［[x]"},
      {"[運]", "［運]"},
      // An "=" would end the key.
      {"a=b", "a＝b"},
      {"=b", "＝b"},
      {"a==", "a＝＝"},
      // Spaces and control bytes at the ends are trimmed by the service.
      {" lead", "lead"},
      {"trail ", "trail"},
      {"\t x \x1A", "x"},
      {"   ", ""},
      {"in side", "in side"},
      // Trimmed first, so a "[" after spaces leads.
      {" [both] = ", "［both] ＝"},
      // Already stored forms stay as they are.
      {"［Live] Intro", "［Live] Intro"},
      {"a＝b", "a＝b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredMusicName(c.name), c.stored) << testing::PrintToString(std::string(c.name));
    EXPECT_EQ(StoredMusicName(StoredMusicName(c.name)), c.stored) << testing::PrintToString(std::string(c.name));
  }
}

}  // namespace
}  // namespace soundboard
