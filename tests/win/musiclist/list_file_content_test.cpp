// What a deletion leaves of the list file, over the contents that matter, in
// each form the file can take.
#include "musiclist/list_file_content_win.h"

#include <gtest/gtest.h>

#include "textops/text_file_form_win.h"

namespace soundboard {
namespace {

ByteBlock Bytes(std::string_view text) { return ByteBlock(text.begin(), text.end()); }

TEST(ListFileContent, RemovalTakesOutExactlyTheEntryLines) {
  struct Case {
    const char* what;
    std::string_view file;
    std::string_view entryLine;
    std::string_view after;
  };
  const Case cases[] = {
      {"one entry", "[音乐]\r\nsong=C:\\s.mp3\r\nintro=D:\\i.wav\r\n", "song=C:\\s.mp3\r\n",
       "[音乐]\r\nintro=D:\\i.wav\r\n"},
      {"every copy, anywhere", "x=1\r\n[音乐]\r\nx=1\r\ny=2\r\nx=1\r\n", "x=1\r\n", "[音乐]\r\ny=2\r\n"},
      {"letter case counts", "[音乐]\r\nA=1\r\n", "a=1\r\n", "[音乐]\r\nA=1\r\n"},
      {"spaces around =", "[音乐]\r\na = C:\\x.mp3\r\n", "a=C:\\x.mp3\r\n", "[音乐]\r\na = C:\\x.mp3\r\n"},
      {"no final CR LF", "[音乐]\r\na=C:\\x.mp3", "a=C:\\x.mp3\r\n", "[音乐]\r\na=C:\\x.mp3"},
      {"empty name: nothing", "[音乐]\r\nsong=C:\\s.mp3\r\n", "=\r\n", "[音乐]\r\nsong=C:\\s.mp3\r\n"},
      {"=C:\\x.mp3", "[音乐]\r\n=C:\\x.mp3\r\n", "=C:\\x.mp3\r\n", "[音乐]\r\n"},
      {"the tail of another line", "[音乐]\r\nbsong=C:\\s.mp3\r\n", "song=C:\\s.mp3\r\n", "[音乐]\r\nb"},
      {"missing file", "", "song=C:\\s.mp3\r\n", ""},
      {"GBK name", "[音乐]\r\n運=D:\\a\\運.mp3\r\n", "運=D:\\a\\運.mp3\r\n", "[音乐]\r\n"},
      {"a name beyond GBK", "[音乐]\r\n<U+AC00>=D:\\<U+AC00>.mp3\r\nb=1\r\n",
       "<U+AC00>=D:\\<U+AC00>.mp3\r\n", "[音乐]\r\nb=1\r\n"},
      // The text ends at the first zero byte; the bytes from it on are kept.
      {"zero byte", std::string_view("[音乐]\r\na=1\r\nb=2\r\n\0a=1\r\n\xFF", 25), "a=1\r\n",
       std::string_view("[音乐]\r\nb=2\r\n\0a=1\r\n\xFF", 20)},
      {"zero byte first", std::string_view("\0a=1\r\n", 6), "a=1\r\n", std::string_view("\0a=1\r\n", 6)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListFileWithoutEntry(Bytes(c.file), c.entryLine), Bytes(c.after)) << c.what;
    EXPECT_EQ(ListFileText(Bytes(c.file)), c.file.substr(0, c.file.find('\0'))) << c.what;
  }
}

// A file that a text editor saved as Unicode loses the entry's line and
// keeps its form and everything else.
TEST(ListFileContent, UnicodeFilesKeepTheirForm) {
  const Text before = "[音乐]\r\n<U+AC00>=D:\\<U+AC00>.mp3\r\nsong=C:\\s.mp3\r\n";
  const Text after = "[音乐]\r\nsong=C:\\s.mp3\r\n";
  for (TextFileForm form : {TextFileForm::kUtf16Le, TextFileForm::kUtf16Be, TextFileForm::kUtf8}) {
    const ByteBlock content = EncodeTextFile(form, before);
    EXPECT_EQ(ListFileText(content), before) << int(form);
    EXPECT_EQ(ListFileWithoutEntry(content, "<U+AC00>=D:\\<U+AC00>.mp3\r\n"),
              EncodeTextFile(form, after))
        << int(form);
  }
}

TEST(ListFileContent, ADamagedUnicodeFileIsNotRewritten) {
  const ByteBlock damaged = Bytes("\xEF\xBB\xBF[\xE9\x9F\xB3\xE4\xB9\x90]\r\na=\xC0\xAF\r\nb=1\r\n");
  EXPECT_EQ(ListFileWithoutEntry(damaged, "b=1\r\n"), std::nullopt);
}

}  // namespace
}  // namespace soundboard
