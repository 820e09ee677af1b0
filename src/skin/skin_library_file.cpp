#include "skin/skin_set.h"

namespace soundboard {

Text SkinLibraryPath(std::string_view programDirectory) {
  return JoinTexts({programDirectory, "\\", kSkinLibraryFileName});
}

}  // namespace soundboard
