#pragma once
// music.ini's content as the loaders and a deletion take it: its text,
// whatever form the file has (a text editor may have saved it as UTF-16 or
// as UTF-8 with a byte-order mark; textops/text_file_form_win.h), up to its
// first zero.

#include <optional>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// The list file's text.
Text ListFileText(const ByteBlock& content);

// The list file's content with every copy of entryLine removed from its text
// (exact bytes, anywhere), in the form it had. Everything from the text's end
// on (a zero and what follows it) is kept as it is, so a damaged file loses
// nothing more. None when the file's text does not come back as the same
// bytes (UTF-8 that is not UTF-8, say): such a file must not be written back.
std::optional<ByteBlock> ListFileWithoutEntry(const ByteBlock& content, std::string_view entryLine);

}  // namespace soundboard
