/*
 * Links the list file's raw bytes to its text through the text-file decoder, and encodes an edited
 * text back in the form it was read in.
 */
#include "musiclist/list_file_content_win.h"

#include "textops/text_file_form_win.h"

namespace soundboard {

Text ListFileText(const ByteBlock& content) { return DecodeTextFile(content).text; }

std::optional<ByteBlock> ListFileWithoutEntry(const ByteBlock& content, std::string_view entryLine) {
  const TextFileContent decoded = DecodeTextFile(content);
  if (!decoded.exact) return std::nullopt;
  return EncodeTextFile(decoded.form, ReplaceText(decoded.text, entryLine, ""), decoded.rest);
}

}  // namespace soundboard
