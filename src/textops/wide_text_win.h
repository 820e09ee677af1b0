#pragma once
// The program's texts at the boundary to the system's Unicode (W) services.
//
// A text of the program is GBK bytes, code page 936, whatever the system's
// own code page is; a character GBK cannot write (a Korean name, an emoji)
// is written as GB 18030 writes it, in four bytes (gb18030_four_bytes.h).
// So every name the file system can hold has a text, and the text
// operations walk it as they walk GBK. The system's A services would read
// these bytes in the system's code page instead: mojibake and files not
// found wherever that is not 936. So the program hands its texts to the W
// services, through these two conversions.
//
// A byte that is no character of either (a lone lead byte, a pair that names
// no character) becomes the lone low surrogate U+DC00 + byte, which turns
// back into that byte: whatever bytes a text holds, it comes back the same
// from a trip through UTF-16.

#include <string>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// text in UTF-16, for a W service.
std::wstring WideFromText(std::string_view text);

// The text of UTF-16 from a W service. exact, when given, is set to whether
// WideFromText gives wide back from it: false only for a lone surrogate that
// no byte of a text turns into (a name the file system holds but no text
// can), which then stands as "?".
Text TextFromWide(std::wstring_view wide, bool* exact = nullptr);

}  // namespace soundboard
