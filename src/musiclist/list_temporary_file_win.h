#pragma once
// The temporary files beside music.ini in the file system
// (list_temporary_file.h names them).

#include <windows.h>

#include "textops/text_ops.h"

namespace soundboard {

// A new, empty file beside file, named by TemporaryFileName, or "" with the
// system's reason in error. GetTempFileNameA itself is not used: Wine's
// gives a name without a file when the folder takes no new files.
Text NewTemporaryFileBeside(const Text& file, DWORD& error);

// Removes the temporary files that copies of the program ended while they
// wrote the list file have left in folder (with its last "\"). To be called
// under the list lock, when no copy is writing one; a file still open
// elsewhere stays.
void RemoveStaleTemporaryFiles(const Text& folder);

// Makes sure the file's content is on the disk, not only in the system's
// cache; true on success.
bool FlushToDisk(const Text& file);

}  // namespace soundboard
