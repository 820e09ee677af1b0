/*
 * Reads a file's bytes as a text by the byte-order mark at its start, and writes a text back in a
 * chosen form. DecodeTextFile picks the form from the mark, turns everything before the first zero
 * into a Text through TextFromWide, and keeps the remaining bytes in rest. EncodeTextFile writes
 * the mark, the text converted back, then rest unchanged, so decoding and then encoding gives the
 * same bytes whenever exact stays true.
 */
#include "textops/text_file_form_win.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

constexpr uint8_t kUtf16LeMark[] = {0xFF, 0xFE};
constexpr uint8_t kUtf16BeMark[] = {0xFE, 0xFF};
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

template <size_t N>
bool StartsWith(const ByteBlock& content, const uint8_t (&mark)[N]) {
  return content.size() >= N && std::equal(mark, mark + N, content.begin());
}

TextFileContent DecodeUtf16(const ByteBlock& content, TextFileForm form) {
  const bool lowFirst = form == TextFileForm::kUtf16Le;
  std::wstring wide;
  // Starts past the two mark bytes; a last odd byte never forms a unit and stays in rest.
  size_t at = 2;
  for (; at + 2 <= content.size(); at += 2) {
    const wchar_t c =
        lowFirst ? wchar_t(content[at] | content[at + 1] << 8) : wchar_t(content[at] << 8 | content[at + 1]);
    // The zero unit is not consumed: at still points at it, so rest begins with it; FF FE 41 00 00
    // 00 gives text "A" and rest 00 00.
    if (c == L'\0') break;
    wide.push_back(c);
  }
  TextFileContent decoded{form, {}, ByteBlock(content.begin() + std::ptrdiff_t(at), content.end()), true};
  decoded.text = TextFromWide(wide, &decoded.exact);
  return decoded;
}

TextFileContent DecodeUtf8(const ByteBlock& content) {
  const auto begin = content.begin() + 3;
  // rest starts at the first zero byte, or is empty when there is none.
  const auto zero = std::find(begin, content.end(), uint8_t(0));
  const std::string utf8(begin, zero);
  TextFileContent decoded{TextFileForm::kUtf8, {}, ByteBlock(zero, content.end()), true};
  // An empty input would count zero characters and so look invalid.
  if (utf8.empty()) return decoded;
  // The strict count only tells whether the bytes are valid UTF-8; invalid input is converted
  // again without the flag, and exact becomes false below.
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  const bool valid = length > 0;
  if (!valid) length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  decoded.text = TextFromWide(wide, &decoded.exact);
  decoded.exact = decoded.exact && valid;
  return decoded;
}

}  // namespace

TextFileContent DecodeTextFile(const ByteBlock& content) {
  if (StartsWith(content, kUtf16LeMark)) return DecodeUtf16(content, TextFileForm::kUtf16Le);
  if (StartsWith(content, kUtf16BeMark)) return DecodeUtf16(content, TextFileForm::kUtf16Be);
  if (StartsWith(content, kUtf8Mark)) return DecodeUtf8(content);
  TextFileContent decoded;
  decoded.text = BytesToText(content);
  // rest keeps the bytes beyond the decoded text's length.
  decoded.rest.assign(content.begin() + std::ptrdiff_t(decoded.text.size()), content.end());
  return decoded;
}

ByteBlock EncodeTextFile(TextFileForm form, std::string_view text, const ByteBlock& rest) {
  ByteBlock content;
  if (form == TextFileForm::kPlain) {
    content = TextToBytes(text);
  } else if (form == TextFileForm::kUtf8) {
    content.assign(std::begin(kUtf8Mark), std::end(kUtf8Mark));
    const std::wstring wide = WideFromText(text);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    // A failed count of zero or less adds no room.
    content.resize(content.size() + size_t(std::max(length, 0)));
    // Writes just past the three mark bytes.
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), reinterpret_cast<char*>(content.data()) + 3, length,
                        nullptr, nullptr);
  } else {
    const bool lowFirst = form == TextFileForm::kUtf16Le;
    if (lowFirst) {
      content.assign(std::begin(kUtf16LeMark), std::end(kUtf16LeMark));
    } else {
      content.assign(std::begin(kUtf16BeMark), std::end(kUtf16BeMark));
    }
    for (wchar_t c : WideFromText(text)) {
      const uint8_t low = uint8_t(c & 0xFF), high = uint8_t(c >> 8);
      content.push_back(lowFirst ? low : high);
      content.push_back(lowFirst ? high : low);
    }
  }
  // rest goes back unchanged, so a zero and everything after it are restored.
  content.insert(content.end(), rest.begin(), rest.end());
  return content;
}

}  // namespace soundboard
