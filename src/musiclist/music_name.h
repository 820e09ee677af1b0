#pragma once

#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// The entry name of a chosen file: its path without the folder and without
// the last extension. The last "." of the whole path counts (C:\my.music\song
// gives my; a path without "." gives ""); both searches walk by characters,
// so the 5C of a double-byte character is never taken for a "\".
Text MusicNameFromPath(std::string_view path);

// The name under which Add stores and lists an entry: name in a form that the
// profile service keeps as a key as it stands, so that the list box, the line
// in music.ini, a restart, a double-click and Delete all see the same text.
//   - Bytes 0x01..0x20 at either end are dropped: the service trims them
//     from a key (" lead" is stored as lead=...).
//   - A leading "[" becomes the full-width "［" (A3 DB): a line that starts
//     with "[" and holds a "]" anywhere, the path included, is a section
//     header to the service.
//   - Every "=" becomes the full-width "＝" (A3 BD): the first "=" of a line
//     ends its key.
// Every other name is kept byte for byte. Only Add applies it: names read
// back from the file are used as they stand, so the lines already in a list
// file name the same entries as before. Applying it twice changes nothing.
Text StoredMusicName(std::string_view name);

}  // namespace soundboard
