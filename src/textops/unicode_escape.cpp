/*
 * Writes and reads "<U+…>" escapes. The reader accepts only the exact spelling the writer gives,
 * so a parsed escape always writes back as the same bytes.
 */
#include "textops/unicode_escape.h"

namespace soundboard {
namespace {

constexpr std::string_view kOpening = "<U+";
constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

std::string UnicodeEscape(char32_t codePoint) {
  std::string digits;
  // Pads to at least four digits: 0 gives "0000", 0x41 gives "0041", 0x1F600 gives "1F600".
  for (char32_t rest = codePoint; rest != 0 || digits.size() < 4; rest >>= 4) {
    digits.insert(digits.begin(), kDigits[rest & 0xF]);
  }
  return std::string(kOpening) + digits + ">";
}

std::optional<ParsedEscape> UnicodeEscapeAt(std::string_view text) {
  if (text.substr(0, kOpening.size()) != kOpening) return std::nullopt;
  char32_t codePoint = 0;
  size_t at = kOpening.size();
  // Reads at most six digits; a seventh is left for the ">" check.
  for (; at < text.size() && at - kOpening.size() < 6; ++at) {
    const char c = text[at];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    codePoint = codePoint << 4 | char32_t(digit);
  }
  if (at >= text.size() || text[at] != '>' || codePoint > 0x10FFFF) return std::nullopt;
  // "<U+0AC00>" is 9 bytes, but UnicodeEscape(0xAC00) is 8, so an extra leading zero is refused.
  const size_t length = at + 1;
  // Only the form UnicodeEscape writes, so that a text comes back as it was.
  if (UnicodeEscape(codePoint).size() != length) return std::nullopt;
  return ParsedEscape{codePoint, length};
}

}  // namespace soundboard
