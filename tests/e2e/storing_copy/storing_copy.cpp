// Changes one list file as the music panel does, then ends:
//   storing_copy LIST_FILE NAME PATH      stores NAME=PATH, as Add does;
//   storing_copy --delete LIST_FILE NAME  removes NAME's entry, as Delete does;
//   storing_copy --service LIST_FILE NAME PATH
//                                         writes NAME=PATH with the profile
//                                         operation itself, into the file in
//                                         place: what the service makes of it.
#include <cstdio>
#include <string>

#include "musiclist/music_list_ini.h"
#include "musiclist/music_list_text.h"
#include "musiclist/music_list_view.h"
#include "textops/file_ops.h"

namespace {

// A list box that no one sees: Delete fills it again from the file.
class NoListBox final : public soundboard::MusicListView {
 public:
  int Count() const override { return 0; }
  void Insert(int, const soundboard::Text&) override {}
  soundboard::Text ItemText(int) const override { return {}; }
  int Selection() const override { return -1; }
  void Clear() override {}
};

}  // namespace

int main(int argc, char** argv) {
  using namespace soundboard;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--service" && argc == 5) {
    return WriteProfileValue(argv[2], Text(kMusicSection), argv[3], argv[4]) ? 0 : 1;
  }
  if (mode == "--delete" && argc == 4) {
    NoListBox list;
    MusicListIni(argv[2]).RemoveMusicEntry(argv[3], list);
    return 0;
  }
  if (argc == 4 && mode.rfind("--", 0) != 0) {
    MusicListIni(argv[1]).StoreMusicEntry(argv[2], argv[3]);
    return 0;
  }
  std::fprintf(stderr, "usage: storing_copy [--delete | --service] LIST_FILE NAME [PATH]\n");
  return 2;
}
