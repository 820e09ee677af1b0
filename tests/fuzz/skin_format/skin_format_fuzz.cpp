// libFuzzer target: parse arbitrary bytes as a skin image, once as they are
// and once with a header rewritten to fit them, so that the chunk reader is
// reached past the checksum. An accepted image must describe itself sanely.
#include "skinlib/skin_format.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace soundboard;

namespace {

void Check(const uint8_t* data, size_t size, Skin& skin) {
  if (!ParseSkin(data, size, skin)) return;
  for (const SkinTexture* t : {&skin.background, &skin.gloss}) {
    if ((t->width == 0) != (t->height == 0)) std::abort();
    if (t->width > kMaxTextureSide || t->height > kMaxTextureSide) std::abort();
  }
  if (std::memchr(skin.name, 0, sizeof(skin.name)) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto skin = std::make_unique<Skin>();
  Check(data, size, *skin);
  if (size < kSkinHeaderBytes) return 0;

  std::vector<uint8_t> fixed(data, data + size);
  const uint32_t content = uint32_t(size - kSkinHeaderBytes);
  const uint32_t checksum = SkinChecksum(fixed.data() + kSkinHeaderBytes, content);
  std::memcpy(fixed.data(), ".SHE\x01\x00", 6);
  for (int i = 0; i < 4; ++i) {
    fixed[8 + i] = uint8_t(content >> (8 * i));
    fixed[12 + i] = uint8_t(checksum >> (8 * i));
  }
  Check(fixed.data(), fixed.size(), *skin);
  return 0;
}
