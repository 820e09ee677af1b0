#pragma once
// The temporary files in which a new music.ini is written beside the old one
// before it takes its place: how they are named, and where they lie.

#include <cstdint>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

// "mus", the low 16 bits of number as four upper-case hex digits, ".tmp": the
// form in which GetTempFileNameA names files of the prefix "mus".
Text TemporaryFileName(uint32_t number);

// True for a name of that form, letter case aside (names of files are
// compared without it).
bool IsTemporaryFileName(std::string_view name);

// The folder of file with its last "\" (C:\ stays the root, not the current
// folder of C:), or "" for a file without a folder. The search walks by
// characters, so the 5C of a double-byte character is no "\".
Text FolderOf(std::string_view file);

}  // namespace soundboard
