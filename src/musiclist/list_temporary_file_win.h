#pragma once
// The temporary files beside music.ini in the file system
// (list_temporary_file.h names them).

#include <windows.h>

#include <optional>

#include "textops/text_ops.h"

namespace soundboard {

// A new, empty file beside file, named by TemporaryFileName, or "" with the
// system's reason in error. The names are tried from firstNumber on (by
// default one of the time and the process), past names that are taken: by a
// file, or by one whose deletion is still pending (which Windows answers with
// "access denied"). A folder that refuses a free name for a moment is asked
// again for a while (held_file_retry_win.h); one that refuses for good gives
// ERROR_ACCESS_DENIED. GetTempFileNameW itself is not used: Wine's gives a
// name without a file when the folder takes no new files.
Text NewTemporaryFileBeside(const Text& file, DWORD& error, std::optional<uint32_t> firstNumber = std::nullopt);

// Removes the temporary files that copies of the program ended while they
// wrote the list file have left in folder (with its last "\"). To be called
// under the list lock, when no copy is writing one; a file still open
// elsewhere stays.
void RemoveStaleTemporaryFiles(const Text& folder);

// Makes sure the file's content is on the disk, not only in the system's
// cache; true on success. A file held elsewhere for a moment is waited for.
bool FlushToDisk(const Text& file);

// Deletes file, waiting for a while for one held elsewhere; true on success.
bool DeleteTemporaryFile(const Text& file);

}  // namespace soundboard
