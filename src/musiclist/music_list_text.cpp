/*
 * Reads entry names from the list file's text and builds an entry's line; the two readers share
 * one loop and differ only in how many "=" pieces a line must give.
 */
#include "musiclist/music_list_text.h"

namespace soundboard {
namespace {

template <typename Accepts>
std::vector<Text> NamesOfLines(std::string_view fileText, Accepts accepts) {
  std::vector<Text> names;
  for (const Text& line : SplitText(fileText, "\r\n")) {
    std::vector<Text> pieces = SplitText(line, "=");
    // The line a=b=c gives three pieces: its name a is kept at start but skipped after a deletion.
    if (accepts(pieces.size())) names.push_back(pieces.front());
  }
  return names;
}

}  // namespace

std::vector<Text> MusicNamesAtStart(std::string_view fileText) {
  return NamesOfLines(fileText, [](size_t pieces) { return pieces >= 2; });
}

std::vector<Text> MusicNamesAfterDeletion(std::string_view fileText) {
  return NamesOfLines(fileText, [](size_t pieces) { return pieces == 2; });
}

Text MusicEntryLine(std::string_view name, std::string_view path) { return JoinTexts({name, "=", path, "\r\n"}); }

}  // namespace soundboard
