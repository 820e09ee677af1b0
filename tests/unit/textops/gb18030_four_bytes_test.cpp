// GB 18030's four-byte sequences: the characters GBK cannot write, in the
// program's texts.
#include "textops/gb18030_four_bytes.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(Gb18030FourBytes, KnownCharactersBothWays) {
  struct Case {
    char32_t codePoint;
    FourBytes bytes;
  };
  const Case cases[] = {
      {0x0080, {0x81, 0x30, 0x81, 0x30}},   // the first of them
      {0x00A5, {0x81, 0x30, 0x84, 0x36}},   // a run after a character GBK has (U+00A4)
      {0xAC00, {0x82, 0x37, 0xCF, 0x35}},   // 가, Korean
      {0xFFFF, {0x84, 0x31, 0xA4, 0x39}},   // the last of the first plane
      {0x10000, {0x90, 0x30, 0x81, 0x30}},  // the first beyond it
      {0x1F600, {0x94, 0x39, 0xFC, 0x36}},  // an emoji
      {0x20000, {0x95, 0x32, 0x82, 0x36}},  // a rare Chinese character
      {0x10FFFF, {0xE3, 0x32, 0x9A, 0x35}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FourBytesOfCodePoint(c.codePoint), c.bytes) << std::hex << uint32_t(c.codePoint);
    EXPECT_EQ(CodePointOfFourBytes(c.bytes), c.codePoint) << std::hex << uint32_t(c.codePoint);
  }
}

TEST(Gb18030FourBytes, CharactersOfOneOrTwoBytesAndNonCharactersHaveNone) {
  for (char32_t codePoint : {U'\u0041', U'\u00A4', U'\u4E00', U'\u904B', char32_t(0xD800), char32_t(0xDFFF),
                             char32_t(0x110000)}) {
    EXPECT_EQ(FourBytesOfCodePoint(codePoint), std::nullopt) << std::hex << uint32_t(codePoint);
  }
}

TEST(Gb18030FourBytes, BytesThatNameNoCharacter) {
  const FourBytes cases[] = {
      {0x84, 0x31, 0xA5, 0x30},  // after U+FFFF
      {0x8F, 0x39, 0xFE, 0x39},  // just before the planes beyond the first
      {0xE3, 0x32, 0x9A, 0x36},  // after U+10FFFF
      {0xFE, 0x39, 0xFE, 0x39},
      {0x81, 0x3A, 0x81, 0x30},  // a second byte that is no digit
      {0x81, 0x30, 0x80, 0x30},  // a third byte below 0x81
      {0x81, 0x30, 0x81, 0x2F},
      {0x80, 0x30, 0x81, 0x30},
      {0xFF, 0x30, 0x81, 0x30},
  };
  for (const FourBytes& bytes : cases) {
    EXPECT_EQ(CodePointOfFourBytes(bytes), std::nullopt)
        << std::hex << int(bytes[0]) << " " << int(bytes[1]) << " " << int(bytes[2]) << " " << int(bytes[3]);
  }
}

// Every code point that has four bytes comes back from them, and the bytes
// rise with the code point: no two code points share bytes.
TEST(Gb18030FourBytes, EveryCodePointComesBackInOrder) {
  uint32_t previous = 0;
  bool first = true;
  int firstPlane = 0;
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    const std::optional<FourBytes> bytes = FourBytesOfCodePoint(codePoint);
    if (!bytes) continue;
    ASSERT_EQ(CodePointOfFourBytes(*bytes), codePoint) << std::hex << uint32_t(codePoint);
    const uint32_t order = uint32_t((*bytes)[0]) << 24 | (*bytes)[1] << 16 | (*bytes)[2] << 8 | (*bytes)[3];
    ASSERT_TRUE(first || order > previous) << std::hex << uint32_t(codePoint);
    previous = order;
    first = false;
    if (codePoint < 0x10000) ++firstPlane;
  }
  // The first plane's four-byte sequences run from 81 30 81 30 to 84 31 A4 39.
  EXPECT_EQ(firstPlane, 39420);
}

}  // namespace
}  // namespace soundboard
