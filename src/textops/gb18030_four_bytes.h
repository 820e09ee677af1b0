#pragma once
// The four-byte sequences of GB 18030, the national superset of GBK: the
// characters GBK has no two bytes for (Korean, most symbols, emoji, the rarer
// Chinese characters) written as b1 b2 b3 b4 with b1 and b3 in 0x81..0xFE and
// b2 and b4 the digits "0".."9". Walked as two-byte characters (a byte of
// 0x80 or above and the byte after it), such a sequence is two characters
// whose second bytes are digits: never a "\", ".", "=" or line end, so the
// text operations see the same structure in a text that holds them.

#include <array>
#include <cstdint>
#include <optional>

namespace soundboard {

using FourBytes = std::array<uint8_t, 4>;

// True when bytes[0] and bytes[1] can begin a four-byte sequence.
inline bool StartsFourBytes(uint8_t first, uint8_t second) {
  return first >= 0x81 && first <= 0xFE && second >= '0' && second <= '9';
}

// The code point that GB 18030 (2005) writes as bytes, or none when they are
// not a four-byte sequence or name no code point.
std::optional<char32_t> CodePointOfFourBytes(const FourBytes& bytes);

// The four bytes that GB 18030 (2005) writes for code point, or none when it
// writes the code point in one or two bytes, or it is no character
// (a surrogate, or beyond U+10FFFF).
std::optional<FourBytes> FourBytesOfCodePoint(char32_t codePoint);

}  // namespace soundboard
