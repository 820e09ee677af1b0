// The skin parser: the 33 skins the program carries, every cut of the
// start-up skin, random garbles, and hand-built images with one fault each.

#include "skinlib/skin_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace soundboard {
namespace {

using Bytes = std::vector<uint8_t>;

// The byte length of every skin the program carries, by number.
constexpr size_t kSkinLengths[33] = {
    15574, 9533,  19786, 19497, 17699, 41098, 12564, 18930, 13192, 24409, 30738,
    8321,  26370, 15733, 12105, 23603, 20863, 16746, 11676, 17997, 12882, 37461,
    30958, 25715, 34523, 28961, 29447, 15562, 20738, 18765, 31134, 44110, 20275,
};

// Reads the whole file skinNN.she from the folder named by SOUNDBOARD_SKIN_DIR, e.g. number 7
// gives "/skin07.she" appended to that folder. An unset variable or a file that will not open
// yields an empty vector, so the length assertion below fails instead of the test crashing.
Bytes ReadSkinFile(int number) {
  const char* dir = std::getenv("SOUNDBOARD_SKIN_DIR");
  if (!dir) return {};
  char name[32];
  std::snprintf(name, sizeof(name), "/skin%02d.she", number);
  std::FILE* file = std::fopen((std::string(dir) + name).c_str(), "rb");
  if (!file) return {};
  Bytes bytes;
  uint8_t buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof(buffer), file)) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  return bytes;
}

// Used by cases that only need accept or reject; the parsed Skin is thrown away.
bool Parses(const Bytes& image) {
  auto skin = std::make_unique<Skin>();
  return ParseSkin(image.data(), image.size(), *skin);
}

// Little-endian, low byte first: 0x1234 becomes 34 12. Only the low 16 bits of v are kept.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first, so 0x00010002 becomes 02 00 01 00.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A chunk is a four-byte tag (no terminator copied), a 32-bit little-endian length, then the body.
// A negative statedLength writes the body's real size; any other value lets a case state a false
// length, as the "chunk longer than the content" case does with 5 over a 4-byte body.
Bytes Chunk(const char* tag, const Bytes& body, int64_t statedLength = -1) {
  Bytes c(tag, tag + 4);
  Put32(c, statedLength < 0 ? uint32_t(body.size()) : uint32_t(statedLength));
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

// Four bytes per role: the role number, then role*10, 2 and 3. ChecksHeaderFields expects the red
// of kCaptionText to be kCaptionText*10, so the second byte is read as red.
Bytes Palette(int roles = kSkinRoleCount) {
  Bytes body;
  for (int role = 0; role < roles; ++role) body.insert(body.end(), {uint8_t(role), uint8_t(role * 10), 2, 3});
  return body;
}

// Width and height as 16-bit values, then pixelBytes bytes of 0x80. The accepted cases use three
// bytes per pixel (2x3 with 18, 1x64 with 192); 17 or 19 bytes for 2x3 are rejected.
Bytes Texture(uint16_t width, uint16_t height, size_t pixelBytes) {
  Bytes body;
  Put16(body, width);
  Put16(body, height);
  body.resize(body.size() + pixelBytes, 0x80);
  return body;
}

// A whole image with a correct header around the given chunks.
Bytes Image(std::initializer_list<Bytes> chunks, uint16_t version = kSkinVersion) {
  // The header is 16 bytes: magic, version, a zero field, content length, then the checksum over
  // the content only. The checksum therefore starts at offset 12, the byte ChecksHeaderFields
  // flips.
  Bytes content;
  for (const Bytes& c : chunks) content.insert(content.end(), c.begin(), c.end());
  Bytes image = {'.', 'S', 'H', 'E'};
  Put16(image, version);
  Put16(image, 0);
  Put32(image, uint32_t(content.size()));
  Put32(image, SkinChecksum(content.data(), content.size()));
  image.insert(image.end(), content.begin(), content.end());
  return image;
}

// An ASSERT ends the whole test, so the first missing or mis-sized skin stops the loop;
// SCOPED_TRACE names its number.
TEST(SkinSet, EverySkinHasItsLengthAndMagicAndParses) {
  for (int number = 1; number <= 33; ++number) {
    SCOPED_TRACE(number);
    const Bytes image = ReadSkinFile(number);
    ASSERT_EQ(image.size(), kSkinLengths[number - 1]) << "skin file missing or of the wrong length";
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), ".SHE");
    auto skin = std::make_unique<Skin>();
    ASSERT_TRUE(ParseSkin(image.data(), image.size(), *skin));
    EXPECT_GT(std::string(skin->name).size(), 0u);
    EXPECT_GT(skin->background.width, 0);
    EXPECT_GT(skin->gloss.height, 0);
  }
}

TEST(SkinSet, StartUpSkinIsLightWithDarkTextOnItsFaces) {
  const Bytes image = ReadSkinFile(10);
  auto skin = std::make_unique<Skin>();
  ASSERT_TRUE(ParseSkin(image.data(), image.size(), *skin));
  EXPECT_EQ(skin->flags & kSkinFlagDark, 0);
  // Integer luma with weights 299, 587 and 114 per thousand; white (255, 255, 255) gives
  // 255000/1000 = 255.
  auto luma = [](SkinColour c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; };
  // The program's blue list text and red, blue and black labels stand on the window face.
  EXPECT_GT(luma(skin->colours[kWindowFace]), 200);
  // The button face must be at least 121 luma brighter than its text, e.g. face 220 and text 90
  // differ by 130.
  EXPECT_GT(luma(skin->colours[kButtonFace]) - luma(skin->colours[kButtonText]), 120);
}

TEST(SkinParser, RejectsEveryCutOfTheStartUpSkin) {
  const Bytes image = ReadSkinFile(10);
  ASSERT_EQ(image.size(), kSkinLengths[9]);
  // One Skin is reused for every cut, so each rejection must leave it cleared: the OR below is
  // zero only when both fields are zero.
  auto skin = std::make_unique<Skin>();
  for (size_t length = 0; length < image.size(); ++length) {
    ASSERT_FALSE(ParseSkin(image.data(), length, *skin)) << length;
    ASSERT_EQ(skin->colours[kCaptionActive].r | skin->background.width, 0) << "a rejected image leaves nothing";
  }
}

TEST(SkinParser, RejectsGarbledImagesWhole) {
  const Bytes original = ReadSkinFile(12);
  ASSERT_EQ(original.size(), kSkinLengths[11]);
  // Seeded with 12, so the same 300 garbles are tried on every run.
  std::mt19937 random(12);
  for (int round = 0; round < 300; ++round) {
    Bytes image = original;
    const size_t at = random() % image.size();
    // XOR with 1 to 255 is never zero, so the chosen byte always changes.
    image[at] ^= uint8_t(1 + random() % 255);
    // Inside the padding chunk's zeros the checksum still sees the change.
    EXPECT_FALSE(Parses(image)) << "byte " << at;
  }
}

TEST(SkinParser, ReadsChunksAndRejectsOneFaultEach) {
  const Bytes palette = Chunk("PALT", Palette());
  struct Case {
    const char* what;
    Bytes image;
    bool accepted;
  };
  // "A texture too wide" gives 65x1 its matching 195 bytes, so only the width can reject it; "an
  // oversized image" adds a padding body of kMaxSkinBytes on top of the palette.
  const Case cases[] = {
      {"palette only", Image({palette}), true},
      {"unknown chunks and padding skipped", Image({Chunk("ZZZZ", {1, 2, 3}), palette, Chunk("PADD", Bytes(100))}), true},
      {"textures of their stated size", Image({palette, Chunk("BKGD", Texture(2, 3, 18)), Chunk("GLOS", Texture(1, 64, 192))}), true},
      {"a role of a later version ignored", Image({Chunk("PALT", [] { Bytes p = Palette(); p.insert(p.end(), {200, 1, 1, 1}); return p; }())}), true},
      {"no palette", Image({Chunk("NAME", {'a'})}), false},
      {"a missing role", Image({Chunk("PALT", Palette(kSkinRoleCount - 1))}), false},
      {"a palette entry cut short", Image({Chunk("PALT", [] { Bytes p = Palette(); p.push_back(0); return p; }())}), false},
      {"a texture shorter than its size", Image({palette, Chunk("BKGD", Texture(2, 3, 17))}), false},
      {"a texture longer than its size", Image({palette, Chunk("BKGD", Texture(2, 3, 19))}), false},
      {"a texture too wide", Image({palette, Chunk("BKGD", Texture(65, 1, 195))}), false},
      {"a texture of no pixels", Image({palette, Chunk("GLOS", Texture(0, 4, 0))}), false},
      {"a chunk longer than the content", Image({palette, Chunk("PADD", Bytes(4), 5)}), false},
      {"a chunk header cut short", Image({palette, Bytes{'P', 'A', 'D'}}), false},
      {"a name with a zero byte", Image({palette, Chunk("NAME", {'a', 0, 'b'})}), false},
      {"an empty name", Image({palette, Chunk("NAME", {})}), false},
      {"another version", Image({palette}, 2), false},
      {"an oversized image", Image({palette, Chunk("PADD", Bytes(kMaxSkinBytes))}), false},
  };
  // Each image is parsed on its own; c.what names the case that went the wrong way.
  for (const Case& c : cases) {
    EXPECT_EQ(Parses(c.image), c.accepted) << c.what;
  }
}

TEST(SkinParser, ChecksHeaderFields) {
  const Bytes good = Image({Chunk("PALT", Palette()), Chunk("NAME", {'S', 'k'})});
  auto skin = std::make_unique<Skin>();
  ASSERT_TRUE(ParseSkin(good.data(), good.size(), *skin));
  // Two name bytes come back as a terminated string.
  EXPECT_STREQ(skin->name, "Sk");
  EXPECT_EQ(skin->colours[kCaptionText].r, kCaptionText * 10);

  // One byte beyond the length stated in the header is enough to reject.
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(Parses(longer)) << "bytes after the stated content";
  Bytes magic = good;
  magic[0] = 'X';
  EXPECT_FALSE(Parses(magic));
  Bytes checksum = good;
  // Offset 12 is the first byte of the checksum field.
  checksum[12] ^= 1;
  EXPECT_FALSE(Parses(checksum));
  // A null pointer with zero length must be rejected, not dereferenced.
  EXPECT_FALSE(ParseSkin(nullptr, 0, *skin));
}

}  // namespace
}  // namespace soundboard
