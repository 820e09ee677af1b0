#pragma once
// The 33 skins the program carries for its skinning library, numbered 1 to
// 33. Portable facts only; the images themselves are embedded
// (skin_images_win.h).

#include <cstdint>

namespace soundboard {

inline constexpr int32_t kSkinCount = 33;
inline constexpr int32_t kStartupSkin = 10;

// True for the numbers of the skin set, 1 to 33.
inline constexpr bool IsSkinNumber(int32_t number) { return number >= 1 && number <= kSkinCount; }

}  // namespace soundboard
