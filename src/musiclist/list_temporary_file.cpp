/*
 * Names the temporary list files, recognizes such names again regardless of letter case, and takes
 * a file path's folder.
 */
#include "musiclist/list_temporary_file.h"

#include <cctype>

namespace soundboard {
namespace {

constexpr std::string_view kTemporaryPrefix = "music.ini.soundboard-";

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  }
  return true;
}

}  // namespace

Text TemporaryFileName(uint32_t number) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Text name(kTemporaryPrefix);
  // Eight nibbles from the top, zero-padded: number 0x1A2B gives
  // "music.ini.soundboard-00001A2B.tmp".
  for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(number >> shift) & 0xF];
  return name + ".tmp";
}

bool IsTemporaryFileName(std::string_view name) {
  const size_t prefix = kTemporaryPrefix.size();
  // The exact length comes first: prefix, eight hex digits, ".tmp". Each fixed part is compared
  // without case, so a name listed in another case still matches.
  if (name.size() != prefix + 8 + 4 || !SameLetters(name.substr(0, prefix), kTemporaryPrefix) ||
      !SameLetters(name.substr(prefix + 8), ".tmp")) {
    return false;
  }
  for (char c : name.substr(prefix, 8)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

Text FolderOf(std::string_view file) {
  int32_t slash = FindLast(file, "\\");
  return slash == -1 ? Text() : TextLeft(file, slash);
}

}  // namespace soundboard
