/*
 * Builds the library's full path by joining the program directory, a backslash and the library's
 * file name.
 */
#include "skin/skin_library_file.h"

namespace soundboard {

Text SkinLibraryPath(std::string_view programDirectory) {
  return JoinTexts({programDirectory, "\\", kSkinLibraryFileName});
}

}  // namespace soundboard
