#include "textops/wide_text_win.h"

#include <windows.h>

#include "textops/unicode_escape.h"

namespace soundboard {
namespace {

constexpr UINT kGbk = 936;
constexpr wchar_t kFirstByteEscape = 0xDC80;  // a byte b of 0x80 or above stands as U+DC00 + b
constexpr wchar_t kLastByteEscape = 0xDCFF;

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The GBK bytes of wide, or "" with ok false when a character has none.
std::string GbkBytes(std::wstring_view wide, bool& ok) {
  ok = true;
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) {
    ok = false;
    return std::string();
  }
  std::string bytes(size_t(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), bytes.data(), length, nullptr,
                      &usedDefault);
  return bytes;
}

// The UTF-16 of GBK bytes, or "" with ok false when they are not all GBK.
std::wstring GbkWide(std::string_view bytes, bool& ok) {
  ok = true;
  if (bytes.empty()) return std::wstring();
  const int length = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
  if (length <= 0) {
    ok = false;
    return std::wstring();
  }
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), wide.data(), length);
  return wide;
}

std::wstring Utf16(char32_t codePoint) {
  if (codePoint < 0x10000) return std::wstring(1, wchar_t(codePoint));
  codePoint -= 0x10000;
  return {wchar_t(0xD800 + (codePoint >> 10)), wchar_t(0xDC00 + (codePoint & 0x3FF))};
}

// The text of one character (one code point, as UTF-16): its GBK bytes, its
// escape where GBK has none, or for the escape of a byte, that byte.
std::string CharacterText(std::wstring_view character) {
  if (character.size() == 1 && character[0] >= kFirstByteEscape && character[0] <= kLastByteEscape) {
    return std::string(1, char(character[0] - 0xDC00));
  }
  bool ok = false;
  std::string bytes = GbkBytes(character, ok);
  if (ok) return bytes;
  char32_t codePoint = character[0];
  if (character.size() == 2) codePoint = 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00);
  return UnicodeEscape(codePoint);
}

// The length of the character at the front of rest, with its UTF-16 in
// character, when it comes back from UTF-16 as the same bytes: an escape, a
// GBK pair, or a single byte (0x80 is the euro sign in code page 936). 0 when
// none does.
size_t TakeCharacter(std::string_view rest, std::wstring& character) {
  if (std::optional<ParsedEscape> escape = UnicodeEscapeAt(rest)) {
    character = Utf16(escape->codePoint);
    if (CharacterText(character) == rest.substr(0, escape->length)) return escape->length;
  }
  for (size_t length : {size_t(2), size_t(1)}) {
    if (length > rest.size()) continue;
    bool ok = false;
    character = GbkWide(rest.substr(0, length), ok);
    if (ok && character.size() == 1 && CharacterText(character) == rest.substr(0, length)) return length;
  }
  return 0;
}

// Character by character, for a text that is not all GBK or holds an
// escape: every byte that begins no character stands as its byte escape.
std::wstring WideByCharacters(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  std::wstring character;
  size_t at = 0;
  while (at < text.size()) {
    const uint8_t first = uint8_t(text[at]);
    if (size_t length = (first < 0x80 && first != '<') ? 0 : TakeCharacter(text.substr(at), character)) {
      wide += character;
      at += length;
    } else {
      wide.push_back(first < 0x80 ? wchar_t(first) : wchar_t(0xDC00 + first));
      ++at;
    }
  }
  return wide;
}

// Code point by code point, for UTF-16 that code page 936 cannot write whole.
Text TextByCharacters(std::wstring_view wide) {
  Text text;
  text.reserve(wide.size() * 2);
  size_t at = 0;
  while (at < wide.size()) {
    const size_t length = IsHighSurrogate(wide[at]) && at + 1 < wide.size() && IsLowSurrogate(wide[at + 1]) ? 2 : 1;
    text += CharacterText(wide.substr(at, length));
    at += length;
  }
  return text;
}

}  // namespace

std::wstring WideFromText(std::string_view text) {
  bool allGbk = false;
  std::wstring wide = GbkWide(text, allGbk);
  // A pair that names the same character as another pair would come back as
  // that other pair: then the slow walk keeps its bytes as escapes.
  bool back = false;
  if (allGbk && text.find("<U+") == std::string_view::npos && GbkBytes(wide, back) == text && back) return wide;
  return WideByCharacters(text);
}

Text TextFromWide(std::wstring_view wide, bool* exact) {
  bool ok = false;
  Text text = GbkBytes(wide, ok);
  if (!ok) text = TextByCharacters(wide);
  if (exact) *exact = WideFromText(text) == wide;
  return text;
}

}  // namespace soundboard
