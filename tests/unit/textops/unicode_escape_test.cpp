// The escapes in which the program's texts hold the characters GBK cannot
// write.
#include "textops/unicode_escape.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(UnicodeEscape, CodePointsBothWays) {
  struct Case {
    char32_t codePoint;
    const char* escape;
  };
  const Case cases[] = {
      {0x0000, "<U+0000>"},     {0x00E9, "<U+00E9>"},   {0xAC00, "<U+AC00>"},      {0xD800, "<U+D800>"},
      {0xFFFF, "<U+FFFF>"},     {0x1F600, "<U+1F600>"}, {0x20000, "<U+20000>"},    {0x10FFFF, "<U+10FFFF>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeEscape(c.codePoint), c.escape);
    const std::optional<ParsedEscape> parsed = UnicodeEscapeAt(std::string(c.escape) + "tail");
    ASSERT_TRUE(parsed.has_value()) << c.escape;
    EXPECT_EQ(parsed->codePoint, c.codePoint) << c.escape;
    EXPECT_EQ(parsed->length, std::string_view(c.escape).size()) << c.escape;
  }
}

// Only the form UnicodeEscape writes is an escape: anything else stays the
// text it is, so that every text comes back from UTF-16 as it was.
TEST(UnicodeEscape, OtherFormsAreNoEscapes) {
  const char* const cases[] = {
      "<U+ac00>",  "<U+AC0>",    "<U+0AC00>", "<U+00010000>", "<U+110000>", "<U+AC00",   "<u+AC00>",
      "<U-AC00>",  "U+AC00>",    "<U+>",      "<U+GHIJ>",     "x<U+AC00>",  "<U+1234567>", "",
  };
  for (const char* text : cases) EXPECT_EQ(UnicodeEscapeAt(text), std::nullopt) << text;
}

}  // namespace
}  // namespace soundboard
