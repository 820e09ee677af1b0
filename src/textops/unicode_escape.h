#pragma once
// How the program's texts hold a character that GBK cannot write (a Korean
// or Japanese name, an emoji, a lone UTF-16 surrogate): as "<U+" and its code
// point in four to six upper-case hex digits, then ">", "<U+AC00>" for 가.
// "<" and ">" can stand in no Windows file name, so a path never holds such
// an escape by itself; the escape is plain ASCII, so the text operations
// walk it as any text, code page 936 holds it, and an older copy of the
// program, reading the bytes as GBK, keeps it as it is.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace soundboard {

// The escape of codePoint (at most U+10FFFF).
std::string UnicodeEscape(char32_t codePoint);

// An escape as UnicodeEscape writes it, at the start of text: its code point
// and its length in bytes. None for anything else ("<U+ac00>", "<U+0AC00>",
// "<U+110000>" are no escapes).
struct ParsedEscape {
  char32_t codePoint;
  size_t length;
};
std::optional<ParsedEscape> UnicodeEscapeAt(std::string_view text);

}  // namespace soundboard
