#pragma once
// music.ini, the file that keeps the music list between runs
// (music_list_text.h gives its form).

#include <functional>

#include "musiclist/music_entries.h"
#include "musiclist/music_list_view.h"
#include "textops/text_ops.h"

namespace soundboard {

// AppDataDirectory() + "\music.ini". The folder already ends with "\", so the
// path holds "\\" before the file name, which the file services read as one
// separator (and which is "\music.ini" on the current drive when the folder
// lookup fails).
Text MusicListFile();

// Every operation waits for the other copies of the program to finish their
// reading or writing of the file (music_list_lock_win.h), and leaves the file
// alone, as if it could not be opened, when that takes too long. The list box
// is filled once the file has been let go.
class MusicListIni final : public MusicEntries {
 public:
  // Writes content as the whole file at path, true on success. Every change
  // writes the new list file through it into a temporary file beside the list
  // file, which then takes the list file's place.
  using ContentWriter = std::function<bool(const Text& path, const ByteBlock& content)>;

  // The list file at MusicListFile().
  MusicListIni();
  // The list file at file; writer as above (tests inject failures with it).
  explicit MusicListIni(Text file, ContentWriter writer = WriteContent);

  const Text& File() const { return file_; }

  // Stores name=path as the profile service writes it, in a new list file
  // that replaces the old one, as a deletion does (below): a failed or
  // interrupted store leaves the file as it was. A list file that is
  // read-only, in use or cannot be read keeps its content. Where the folder
  // takes no new files, the entry's line is written into the list file in
  // place. A file that another program (a virus scanner, say) holds for a
  // moment is waited for, a second or so, before the store gives up.
  void StoreMusicEntry(const Text& name, const Text& path) override;
  Text LookUpMusicPath(const Text& name) override;
  // Removes every copy of the line name=path (path as LookUpMusicPath gives
  // it) from the file's text, writes the file back, then fills list again
  // from the file as ReloadMusicList does.
  // The new content is written wholly and flushed before it replaces the old
  // file, whose attributes it takes; a failed write leaves the old file as it
  // was; so does a list file that is read-only or in use. Other programs
  // cannot write the file from the read until just before the replacement.
  // A file that is there but cannot be read (held for writing elsewhere, a
  // read error) is left as it is and the list is not touched, as when the
  // lock does not come. A folder in the file's place is left as it is and
  // gives an empty list. The file is created empty when it was missing.
  // Where the folder takes no new files while the list file may be written,
  // the file is rewritten in place: that write is not all-or-nothing, but an
  // end part way never loses a kept entry (list_file_in_place_win.h). A file
  // held elsewhere for a moment is waited for, as for a store.
  void RemoveMusicEntry(const Text& name, MusicListView& list) override;

  // Appends the names of the file's lines with two or more pieces to list.
  void LoadMusicList(MusicListView& list);
  // Empties list and appends the names of the lines with exactly two pieces.
  void ReloadMusicList(MusicListView& list);

  // The product's ContentWriter: WriteWholeFile with the one block.
  static bool WriteContent(const Text& path, const ByteBlock& content);

 private:
  // The whole file as text, read under the lock; "" without it.
  Text ReadListText();

  Text file_;
  ContentWriter writer_;
};

// Fills list from music.ini at start (MusicListIni().LoadMusicList(list)).
void LoadMusicList(MusicListView& list);

}  // namespace soundboard
