/*
 * Finds the skinning library's image and the numbered skin images among the executable's raw-data
 * resources by name, and returns views of their loaded bytes. A missing resource, or a number
 * outside the skin set, gives an empty span.
 */
#include "skin/skin_images_win.h"

#include <windows.h>

#include <cstdio>

#include "skin/skin_set.h"

namespace soundboard {
namespace {

std::span<const uint8_t> Resource(const char* name) {
  HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace

std::span<const uint8_t> SkinLibraryImage() { return Resource("SKIN_LIBRARY"); }

std::span<const uint8_t> SkinImage(int32_t number) {
  if (!IsSkinNumber(number)) return {};
  char name[16];
  // Number 7 gives "SKIN_7"; 16 bytes hold the prefix and any int.
  std::snprintf(name, sizeof(name), "SKIN_%d", int(number));
  return Resource(name);
}

}  // namespace soundboard
