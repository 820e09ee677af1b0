// The program's texts at the boundary to the W services: the same UTF-16
// whatever the system's code page (this test runs under several).
#include "textops/wide_text_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace soundboard {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", c);
    out += digits;
  }
  return out;
}

std::string Hex(std::wstring_view wide) {
  std::string out;
  char digits[6];
  for (wchar_t c : wide) {
    std::snprintf(digits, sizeof digits, "%04X ", unsigned(c));
    out += digits;
  }
  return out;
}

// The runs of this test under other code pages are what they say (the
// environment sets the locale that gives the code page): without that, the
// cases below would only ever have seen 936.
TEST(WideText, RunsUnderTheCodePageOfItsRun) {
  const char* expected = std::getenv("SOUNDBOARD_CODE_PAGE");
  EXPECT_EQ(GetACP(), expected ? UINT(std::atoi(expected)) : 936u);
}

TEST(WideText, TextsAndTheirUtf16BothWays) {
  struct Case {
    const char* what;
    std::string_view text;
    std::wstring_view wide;
  };
  const Case cases[] = {
      {"empty", "", L""},
      {"ASCII", "C:\\Music\\song.mp3", L"C:\\Music\\song.mp3"},
      {"GBK", "舞台音效板", L"\u821E\u53F0\u97F3\u6548\u677F"},
      {"a second byte 0x5C", "D:\\a\\\xDF\x5C.mp3", L"D:\\a\\\u904B.mp3"},
      {"the euro sign, one byte in code page 936", "\x80", L"\u20AC"},
      // Characters GBK has no bytes for stand as escapes.
      {"Korean", "<U+AC00>", L"\uAC00"},
      {"an emoji, a surrogate pair", "<U+1F600>", L"\xD83D\xDE00"},
      {"a CJK radical that code page 936 has only as a private character", "<U+2E81>", L"\u2E81"},
      {"a lone surrogate", "a<U+D800>z", L"a\xD800z"},
      {"a folder and a name beyond GBK", "C:\\\xD2\xF4\xC0\xD6\\<U+AC00>\\<U+1F600>.mp3",
       L"C:\\\u97F3\u4E50\\\uAC00\\\xD83D\xDE00.mp3"},
      // What only looks like an escape is the text it is.
      {"an escape of a character GBK has", "<U+0041>", L"<U+0041>"},
      {"an escape in lower case", "<U+ac00>", L"<U+ac00>"},
      {"an opening alone", "a<U+", L"a<U+"},
      // Bytes that begin no character stand as U+DC00 + byte and come back
      // as themselves: a text survives a trip through UTF-16 whatever it holds.
      {"a lead byte at the end", "a\x81", L"a\xDC81"},
      {"a pair that names nothing", "\x81\x7F", L"\xDC81\x7F"},
      {"0xFF", "\xFF", L"\xDCFF"},
      {"between characters", "\xD2\xF4\xFF\xC0\xD6", L"\u97F3\xDCFF\u4E50"},
      {"beside an escape", "\x81<U+AC00>", L"\xDC81\uAC00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(WideFromText(c.text)), Hex(c.wide)) << c.what;
    bool exact = false;
    EXPECT_EQ(Hex(TextFromWide(c.wide, &exact)), Hex(c.text)) << c.what;
    EXPECT_TRUE(exact) << c.what;
  }
}

// UTF-16 that no text gives back: the escape of a byte where no byte of a
// text would stand, and an escape typed as such. Neither is in a file name.
TEST(WideText, Utf16WithoutATextIsMarkedInexact) {
  struct Case {
    const char* what;
    std::wstring_view wide;
    std::string_view text;
  };
  const Case cases[] = {
      {"the escape of a byte that joins the next into a character", L"\xDCB0" L"A", "\xB0" "A"},
      {"an escape typed as such", L"<U+AC00>", "<U+AC00>"},
  };
  for (const Case& c : cases) {
    bool exact = true;
    EXPECT_EQ(TextFromWide(c.wide, &exact), c.text) << c.what;
    EXPECT_FALSE(exact) << c.what;
  }
}

// Paths as long as a path may be, and one byte longer: nothing is cut.
TEST(WideText, LongPathsAreConvertedWhole) {
  for (size_t length : {size_t(259), size_t(260)}) {
    const std::string ascii = "C:\\" + std::string(length - 3, 'a');
    std::string chinese = "C:\\";
    while (chinese.size() + 2 <= length) chinese += "\xD2\xF4";  // 音
    if (chinese.size() < length) chinese += "a";
    struct Case {
      const std::string& text;
      size_t characters;
    };
    for (const Case& c : {Case{ascii, length}, Case{chinese, 3 + (length - 3) / 2 + (length - 3) % 2}}) {
      ASSERT_EQ(c.text.size(), length);
      const std::wstring wide = WideFromText(c.text);
      EXPECT_EQ(wide.size(), c.characters) << length;
      bool exact = false;
      EXPECT_EQ(TextFromWide(wide, &exact), c.text) << length;
      EXPECT_TRUE(exact) << length;
    }
  }
}

}  // namespace
}  // namespace soundboard
