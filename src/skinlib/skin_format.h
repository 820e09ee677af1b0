#pragma once
// The skin image format of SkinH_EL.dll, and its parser.
//
// All numbers are little-endian. An image is a 16-byte header and a content
// of tagged chunks:
//
//   header   ".SHE"  u16 version (1)  u16 flags  u32 content length  u32 checksum
//   content  chunk*: 4-byte tag, u32 body length, body
//
// The content length is the image's length minus the header; the checksum is
// FNV-1a (32 bits) over the content. The chunks tile the content exactly.
//   "PALT"  palette: 4-byte entries {role, r, g, b}; every role must appear,
//           unknown roles are ignored
//   "BKGD"  optional background tile, "GLOS" optional caption gloss: u16
//           width, u16 height (1..kMaxTextureSide), then width*height RGB
//           triples, rows top-down
//   "NAME"  the skin's name, 1..kMaxSkinName bytes
//   "PADD"  padding, and any tag not listed here: skipped
// Anything else (a short image, a length that points past its container, a
// bad checksum, a missing role, a texture whose size does not match) rejects
// the image whole.
//
// Portable, and free of the standard library's containers: the library that
// parses it must stay small.

#include <cstddef>
#include <cstdint>

namespace soundboard {

enum SkinRole : uint8_t {
  kCaptionActive,
  kCaptionInactive,
  kCaptionText,
  kCaptionTextInactive,
  kFrame,
  kWindowFace,
  kButtonFace,
  kButtonHot,
  kButtonPressed,
  kButtonBorder,
  kButtonText,
  kDisabledText,
  kFocus,
  kText,
  kListEdge,
  kScrollTrack,
  kScrollThumb,
  kCaptionButton,
  kCaptionButtonHot,
  kCaptionGlyph,
  kSkinRoleCount
};

inline constexpr uint32_t kSkinHeaderBytes = 16;
inline constexpr uint16_t kSkinVersion = 1;
inline constexpr uint16_t kSkinFlagDark = 1;        // a dark look: light texts on dark faces
inline constexpr size_t kMaxSkinBytes = 256 * 1024;  // larger images are refused
inline constexpr uint16_t kMaxTextureSide = 64;
inline constexpr size_t kMaxSkinName = 63;

struct SkinColour {
  uint8_t r, g, b;
};

struct SkinTexture {
  uint16_t width;   // 0: the skin has none
  uint16_t height;
  uint8_t rgb[kMaxTextureSide * kMaxTextureSide * 3];

  SkinColour At(unsigned x, unsigned y) const {
    const uint8_t* p = rgb + (size_t(y % height) * width + x % width) * 3;
    return {p[0], p[1], p[2]};
  }
};

struct Skin {
  uint16_t flags;
  SkinColour colours[kSkinRoleCount];
  SkinTexture background;
  SkinTexture gloss;
  char name[kMaxSkinName + 1];  // NUL-terminated
};

// FNV-1a, 32 bits.
uint32_t SkinChecksum(const uint8_t* data, size_t size);

// True when data holds a whole, valid skin image; skin then describes it.
// False otherwise, and skin is left zeroed. Reads nothing outside data.
bool ParseSkin(const uint8_t* data, size_t size, Skin& skin);

}  // namespace soundboard
