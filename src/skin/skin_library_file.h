#pragma once
// The skinning library as a file: the image the program carries, the name it
// is written under beside the program, the export the program binds, and the
// fatal text shown when no library with that export can be bound.

#include <cstdint>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

inline constexpr uint32_t kSkinLibraryImageBytes = 88576;
inline constexpr char kSkinLibraryFileName[] = "SkinH_EL.dll";
// The prefix of the temporary file the library is written to before it is
// moved into place (GetTempFileNameA adds hex digits and ".tmp").
inline constexpr char kSkinLibraryTemporaryPrefix[] = "SkH";
inline constexpr char kSkinLibraryExport[] = "SkinH_AttachRes";
inline constexpr char kSkinLibraryFailure[] = "在动态链接库 SkinH_EL.dll 中找不到输出命令 SkinH_AttachRes。";

// programDirectory + "\SkinH_EL.dll".
Text SkinLibraryPath(std::string_view programDirectory);

}  // namespace soundboard
