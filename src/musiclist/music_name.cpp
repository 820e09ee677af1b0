#include "musiclist/music_name.h"

namespace soundboard {
namespace {

bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) >= 0x01 && static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

Text MusicNameFromPath(std::string_view path) {
  int32_t dot = FindLast(path, ".");
  Text stem = TextLeft(path, dot - 1);
  int32_t slash = FindLast(stem, "\\");
  return TextRight(stem, TextLength(stem) - slash);
}

Text StoredMusicName(std::string_view name) {
  // Neither end can cut a double-byte character: its bytes are all 0x40 or
  // above.
  while (!name.empty() && IsTrimmedByte(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsTrimmedByte(name.back())) name.remove_suffix(1);
  // The full-width forms as GBK bytes, the same in every build.
  Text stored = ReplaceText(name, "=", "\xA3\xBD");                // ＝
  if (stored.starts_with('[')) stored.replace(0, 1, "\xA3\xDB");  // ［
  return stored;
}

}  // namespace soundboard
