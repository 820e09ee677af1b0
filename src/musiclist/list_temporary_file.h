#pragma once
// The temporary files in which a new music.ini is written beside the old one
// before it takes its place: how they are named, and where they lie.

#include <cstdint>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// "music.ini.soundboard-", number as eight upper-case hex digits, ".tmp": a
// name no other program gives a file, so that the files of this form in the
// user's folder are the program's own to remove.
Text TemporaryFileName(uint32_t number);

// True for a name of that form, letter case aside (names of files are
// compared without it).
bool IsTemporaryFileName(std::string_view name);

// The folder of file with its last "\" (C:\ stays the root, not the current
// folder of C:), or "" for a file without a folder. The search walks by
// characters, so the 5C of a double-byte character is no "\".
Text FolderOf(std::string_view file);

}  // namespace soundboard
