#include "musiclist/list_temporary_file.h"

#include <cctype>

namespace soundboard {
namespace {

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
  Text name = "mus";
  for (int shift = 12; shift >= 0; shift -= 4) name += kDigits[(number >> shift) & 0xF];
  return name + ".tmp";
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() != 11 || !SameLetters(name.substr(0, 3), "mus") || !SameLetters(name.substr(7), ".tmp")) {
    return false;
  }
  for (char c : name.substr(3, 4)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

Text FolderOf(std::string_view file) {
  int32_t slash = FindLast(file, "\\");
  return slash == -1 ? Text() : TextLeft(file, slash);
}

}  // namespace soundboard
