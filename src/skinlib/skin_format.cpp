/*
 * Checks and decodes a skin image into a Skin value. ParseSkin first checks the header: magic,
 * version, content length and checksum. ReadChunks then walks the chunks and passes each known
 * tag's body to a reader that fills its part of skin. The first failure stops everything, and skin
 * is then zeroed, so a caller gets either a whole image or nothing.
 */
#include "skinlib/skin_format.h"

#include <cstring>

namespace soundboard {
namespace {

// Little-endian: bytes 34 12 read as 0x1234.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool IsTag(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

bool ReadPalette(const uint8_t* body, uint32_t length, Skin& skin) {
  if (length % 4 != 0) return false;
  // A role listed twice keeps its last entry. An empty body leaves every role unseen and fails.
  bool seen[kSkinRoleCount] = {};
  for (uint32_t i = 0; i < length; i += 4) {
    const uint8_t role = body[i];
    if (role >= kSkinRoleCount) continue;  // a role of a later version
    skin.colours[role] = {body[i + 1], body[i + 2], body[i + 3]};
    seen[role] = true;
  }
  for (bool s : seen) {
    if (!s) return false;
  }
  return true;
}

bool ReadTexture(const uint8_t* body, uint32_t length, SkinTexture& texture) {
  if (length < 4) return false;
  const uint16_t width = Read16(body);
  const uint16_t height = Read16(body + 2);
  // Capping each side keeps the copy below inside the fixed rgb array: at most 64*64*3 = 12288
  // bytes.
  if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) return false;
  const uint32_t pixels = uint32_t(width) * height * 3;
  // length is at least 4 here, so this cannot wrap. A 2x2 texture needs a body of exactly 4 + 12 =
  // 16 bytes.
  if (length - 4 != pixels) return false;
  texture.width = width;
  texture.height = height;
  std::memcpy(texture.rgb, body + 4, pixels);
  return true;
}

bool ReadName(const uint8_t* body, uint32_t length, Skin& skin) {
  if (length == 0 || length > kMaxSkinName) return false;
  std::memcpy(skin.name, body, length);
  skin.name[length] = '\0';
  // The copy happens before the check, but a false result makes ParseSkin zero skin, so a name
  // with an inner NUL never survives.
  return std::memchr(body, 0, length) == nullptr;
}

bool ReadChunks(const uint8_t* content, uint32_t length, Skin& skin) {
  bool palette = false;
  uint32_t offset = 0;
  while (offset < length) {
    // Each bound is tested against the bytes left rather than by adding to offset, so a huge
    // bodyLength cannot overflow.
    if (length - offset < 8) return false;
    const uint8_t* tag = content + offset;
    const uint32_t bodyLength = Read32(tag + 4);
    offset += 8;
    if (bodyLength > length - offset) return false;
    const uint8_t* body = content + offset;
    offset += bodyLength;

    bool ok = true;
    if (IsTag(tag, "PALT")) {
      ok = ReadPalette(body, bodyLength, skin);
      palette = palette || ok;
    } else if (IsTag(tag, "BKGD")) {
      ok = ReadTexture(body, bodyLength, skin.background);
    } else if (IsTag(tag, "GLOS")) {
      ok = ReadTexture(body, bodyLength, skin.gloss);
    } else if (IsTag(tag, "NAME")) {
      ok = ReadName(body, bodyLength, skin);
    }  // "PADD" and unknown tags are skipped
    if (!ok) return false;
  }
  return palette;
}

}  // namespace

uint32_t SkinChecksum(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 16777619u;
  }
  return hash;
}

bool ParseSkin(const uint8_t* data, size_t size, Skin& skin) {
  std::memset(&skin, 0, sizeof(skin));
  // The size test comes before any header read. Content length must equal the bytes after the
  // header, so trailing bytes are refused.
  bool ok = data != nullptr && size >= kSkinHeaderBytes && size <= kMaxSkinBytes &&
            std::memcmp(data, ".SHE", 4) == 0 && Read16(data + 4) == kSkinVersion &&
            Read32(data + 8) == size - kSkinHeaderBytes &&
            Read32(data + 12) == SkinChecksum(data + kSkinHeaderBytes, size - kSkinHeaderBytes);
  if (ok) {
    skin.flags = Read16(data + 6);
    ok = ReadChunks(data + kSkinHeaderBytes, uint32_t(size - kSkinHeaderBytes), skin);
  }
  if (!ok) std::memset(&skin, 0, sizeof(skin));
  return ok;
}

}  // namespace soundboard
