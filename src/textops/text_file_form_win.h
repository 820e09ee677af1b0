#pragma once
// The forms a text file of the user's can take. The program writes its own
// files as plain bytes of its texts (GBK); a text editor may have saved one
// as UTF-16 or as UTF-8 with a byte-order mark (as Notepad does). A file is
// read as a text whatever its form, and written back in the form it had.

#include "textops/text_ops.h"

namespace soundboard {

enum class TextFileForm {
  kPlain,    // the bytes are the text (GBK): the program's own form
  kUtf16Le,  // FF FE, then UTF-16, low byte first
  kUtf16Be,  // FE FF, then UTF-16, high byte first
  kUtf8,     // EF BB BF, then UTF-8
};

// A file's content as a text. As with the plain form, the text ends where
// the file holds its first zero (a zero byte, or a zero character of
// UTF-16); rest keeps everything from there on, and a byte that makes no
// whole UTF-16 character at the end.
struct TextFileContent {
  TextFileForm form = TextFileForm::kPlain;
  Text text;
  ByteBlock rest;
  // Whether Encode(form, text, rest) gives the content back byte for byte:
  // always for the plain form; not for UTF-8 that is not UTF-8, or UTF-16
  // that holds what no text gives back (wide_text_win.h): a damaged file,
  // which the program must not write back.
  bool exact = true;
};

TextFileContent DecodeTextFile(const ByteBlock& content);

// The content of a file of form whose text is text, followed by rest.
ByteBlock EncodeTextFile(TextFileForm form, std::string_view text, const ByteBlock& rest = {});

}  // namespace soundboard
