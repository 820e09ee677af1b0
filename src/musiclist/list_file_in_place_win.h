#pragma once
// The list file written in place, for a folder that takes no new files (made
// so by a policy or a sync tool) while the file itself may be written: no
// temporary file can take its place, and its content is changed where it
// lies. Such a write cannot be all or nothing, but it never holds less than
// the entries that the old and the new content share: an end of the program
// at any point, a failed write or a full disk leave every entry that is
// kept, at most the one line where the new content meets the old damaged.

#include "textops/text_ops.h"

namespace soundboard {

// Changes file, which holds old, to hold now. When now is old and more (an
// entry added at the end), only what is more is written, at the end. Else now
// is written over old from the start and what is left of old beyond it is
// cut off last. True when file holds now.
bool RewriteListFileInPlace(const Text& file, const ByteBlock& old, const ByteBlock& now);

}  // namespace soundboard
