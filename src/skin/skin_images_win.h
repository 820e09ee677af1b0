#pragma once
// The byte blocks embedded in the executable: SkinLibraryImage, the whole
// file of SkinH_EL.dll, and SkinSet, the 33 skin images.

#include <cstdint>
#include <span>

namespace soundboard {

std::span<const uint8_t> SkinLibraryImage();

// Skin image number (1 to 33) of SkinSet; empty for any other number.
std::span<const uint8_t> SkinImage(int32_t number);

}  // namespace soundboard
