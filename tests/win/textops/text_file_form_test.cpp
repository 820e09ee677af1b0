// A text file in each form it can take: its text, and the same bytes back.
#include "textops/text_file_form_win.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

ByteBlock Bytes(std::string_view bytes) { return ByteBlock(bytes.begin(), bytes.end()); }

// Builds UTF-16 bytes one code unit at a time: lowFirst puts c & 0xFF before c >> 8, so L"a" gives
// FF FE 61 00 with the mark and 61 00 without it. Passing mark as false makes pieces to join
// behind a marked start.
ByteBlock Utf16(std::wstring_view wide, bool lowFirst, bool mark = true) {
  ByteBlock bytes;
  if (mark) bytes = lowFirst ? ByteBlock{0xFF, 0xFE} : ByteBlock{0xFE, 0xFF};
  for (wchar_t c : wide) {
    bytes.push_back(uint8_t(lowFirst ? c & 0xFF : c >> 8));
    bytes.push_back(uint8_t(lowFirst ? c >> 8 : c & 0xFF));
  }
  return bytes;
}

// a is taken by value, so the caller's block stays as it was; the result is a followed by b.
ByteBlock Join(ByteBlock a, const ByteBlock& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same list in three forms: as the program's text, where a character with no plain bytes
// stands as an escape; as UTF-16; and as UTF-8 behind its mark. The tests expect each form to
// encode to and decode from the others.
const std::string_view kList = "[\xD2\xF4\xC0\xD6]\r\n\xBA\xF4=C:\\<U+AC00>.mp3\r\n";  // [音乐] / 呼=C:\가.mp3
const std::wstring_view kListWide = L"[\u97F3\u4E50]\r\n\u547C=C:\\\uAC00.mp3\r\n";
const std::string_view kListUtf8 =
    "\xEF\xBB\xBF[\xE9\x9F\xB3\xE4\xB9\x90]\r\n\xE5\x91\xBC=C:\\\xEA\xB0\x80.mp3\r\n";

TEST(TextFileForm, EachFormGivesItsTextAndTheSameBytesBack) {
  struct Case {
    const char* what;
    ByteBlock content;
    TextFileForm form;
    std::string_view text;
    ByteBlock rest;
  };
  // rest holds what the text leaves out (the bytes from a zero byte or zero character on, or an
  // odd last byte), and EncodeTextFile must put it back.
  const Case cases[] = {
      {"plain", Bytes(kList), TextFileForm::kPlain, kList, {}},
      {"empty", {}, TextFileForm::kPlain, "", {}},
      {"plain, a zero byte ends the text", Bytes(std::string_view("a=1\r\n\0b=2\r\n", 11)), TextFileForm::kPlain,
       "a=1\r\n", Bytes(std::string_view("\0b=2\r\n", 6))},
      {"plain bytes that are no characters", Bytes("a=\x81\xFF\r\n"), TextFileForm::kPlain, "a=\x81\xFF\r\n", {}},
      {"UTF-16, low byte first", Utf16(kListWide, true), TextFileForm::kUtf16Le, kList, {}},
      {"UTF-16, high byte first", Utf16(kListWide, false), TextFileForm::kUtf16Be, kList, {}},
      {"UTF-8 with its mark", Bytes(kListUtf8), TextFileForm::kUtf8, kList, {}},
      {"UTF-16, the mark alone", Utf16(L"", true), TextFileForm::kUtf16Le, "", {}},
      {"UTF-8, the mark alone", Bytes("\xEF\xBB\xBF"), TextFileForm::kUtf8, "", {}},
      {"UTF-16, a zero character ends the text",
       Join(Utf16(L"a=1\r\n", true), Utf16(std::wstring_view(L"\0b", 2), true, false)), TextFileForm::kUtf16Le,
       "a=1\r\n", Utf16(std::wstring_view(L"\0b", 2), true, false)},
      {"UTF-16, an odd byte at the end", Join(Utf16(L"a=1", true), ByteBlock{0x41}), TextFileForm::kUtf16Le, "a=1",
       ByteBlock{0x41}},
      {"UTF-8, a zero byte ends the text", Bytes(std::string_view("\xEF\xBB\xBF" "a=1\0z", 8)), TextFileForm::kUtf8,
       "a=1", Bytes(std::string_view("\0z", 2))},
  };
  // Decoding and then encoding with the decoded form and rest must rebuild the input bytes
  // exactly, mark included.
  for (const Case& c : cases) {
    const TextFileContent decoded = DecodeTextFile(c.content);
    EXPECT_EQ(decoded.form, c.form) << c.what;
    EXPECT_EQ(decoded.text, c.text) << c.what;
    EXPECT_EQ(decoded.rest, c.rest) << c.what;
    EXPECT_TRUE(decoded.exact) << c.what;
    EXPECT_EQ(EncodeTextFile(decoded.form, decoded.text, decoded.rest), c.content) << c.what;
  }
}

// A damaged file of a Unicode form says so: written back, it would not be
// what it was.
TEST(TextFileForm, DamagedUnicodeFilesAreNotExact) {
  // Each of these decodes to some text, but encoding that text again would not give the same
  // bytes, so exact must be false.
  const ByteBlock cases[] = {
      Utf16(L"a=\xDCB0" L"A\r\n", false),   // a lone surrogate whose byte would make a character with the next
      Bytes("\xEF\xBB\xBF" "a=\xC0\xAF\r\n"),  // not UTF-8
      Bytes("\xEF\xBB\xBF" "a=\xE9\x9F\r\n"),  // a character cut short
  };
  for (const ByteBlock& content : cases) {
    EXPECT_FALSE(DecodeTextFile(content).exact) << testing::PrintToString(content);
  }
}

TEST(TextFileForm, TextsEncodeInEveryForm) {
  // kPlain writes the text's bytes as they are, with no mark in front.
  EXPECT_EQ(EncodeTextFile(TextFileForm::kPlain, kList), Bytes(kList));
  EXPECT_EQ(EncodeTextFile(TextFileForm::kUtf16Le, kList), Utf16(kListWide, true));
  EXPECT_EQ(EncodeTextFile(TextFileForm::kUtf16Be, kList), Utf16(kListWide, false));
  EXPECT_EQ(EncodeTextFile(TextFileForm::kUtf8, kList), Bytes(kListUtf8));
  // An empty text with a rest of two zero bytes comes out as the mark followed by that rest,
  // unchanged.
  EXPECT_EQ(EncodeTextFile(TextFileForm::kUtf16Le, "", ByteBlock{0, 0}), (ByteBlock{0xFF, 0xFE, 0, 0}));
}

}  // namespace
}  // namespace soundboard
