// Stores one entry in a list file, as the music panel's Add does, or with
// --in-place as the profile service writes it into the file itself; then ends.
// Usage: storing_copy [--in-place] LIST_FILE NAME PATH
#include <cstdio>
#include <string>

#include "musiclist/music_list_ini.h"
#include "musiclist/music_list_text.h"
#include "textops/file_ops.h"

int main(int argc, char** argv) {
  using namespace soundboard;
  const bool inPlace = argc == 5 && std::string(argv[1]) == "--in-place";
  if (argc != 4 && !inPlace) {
    std::fprintf(stderr, "usage: storing_copy [--in-place] LIST_FILE NAME PATH\n");
    return 2;
  }
  char** args = argv + argc - 3;
  if (inPlace) return WriteProfileValue(args[0], Text(kMusicSection), args[1], args[2]) ? 0 : 1;
  MusicListIni(args[0]).StoreMusicEntry(args[1], args[2]);
  return 0;
}
