#pragma once
// The program's skin: the skinning library it carries and writes beside
// itself, and the 33 skins it carries for that library. Portable facts only;
// the images themselves are embedded (skin_images_win.h).

#include <cstdint>
#include <string_view>

#include "textops/text_ops.h"

namespace soundboard {

inline constexpr int32_t kSkinCount = 33;
inline constexpr int32_t kStartupSkin = 10;
inline constexpr uint32_t kSkinLibraryImageBytes = 88576;
inline constexpr char kSkinLibraryFileName[] = "SkinH_EL.dll";
// The prefix of the temporary file the library is written to before it is
// moved into place (GetTempFileNameA adds hex digits and ".tmp").
inline constexpr char kSkinLibraryTemporaryPrefix[] = "SkH";
inline constexpr char kSkinLibraryExport[] = "SkinH_AttachRes";
inline constexpr char kSkinLibraryFailure[] = "在动态链接库 SkinH_EL.dll 中找不到输出命令 SkinH_AttachRes。";

// True for the numbers of the skin set, 1 to 33.
inline constexpr bool IsSkinNumber(int32_t number) { return number >= 1 && number <= kSkinCount; }

// programDirectory + "\SkinH_EL.dll".
Text SkinLibraryPath(std::string_view programDirectory);

}  // namespace soundboard
