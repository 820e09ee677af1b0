#pragma once
// The program's texts at the boundary to the system's Unicode (W) services.
//
// A text of the program is GBK bytes, code page 936, whatever the system's
// own code page is; a character GBK cannot write (a Korean name, an emoji)
// stands in it as an escape of plain ASCII, "<U+AC00>" (unicode_escape.h).
// So every name the file system can hold has a text, and the text operations
// walk it as they walk GBK. The system's A services would read these bytes in
// the system's code page instead: mojibake and files not found wherever that
// is not 936. So the program hands its texts to the W services, through
// these two conversions.
//
// A byte that is no character of code page 936 (a lone lead byte, a pair that
// names no character) becomes the lone low surrogate U+DC00 + byte, which
// turns back into that byte: whatever bytes a text holds, it comes back the
// same from a trip through UTF-16.

#include <string>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// text in UTF-16, for a W service.
std::wstring WideFromText(std::string_view text);

// The text of UTF-16 from a W service. exact, when given, is set to whether
// WideFromText gives wide back from it: false only for a lone low surrogate
// U+DC80..U+DCFF (the escape of a byte) that stands where no byte of a text
// would, or for UTF-16 that holds what reads as an escape ("<U+AC00>" typed
// as such), neither of which a file name holds.
Text TextFromWide(std::wstring_view wide, bool* exact = nullptr);

}  // namespace soundboard
