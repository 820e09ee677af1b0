// SkinH_EL.dll refuses a missing, cut, garbled or oversized image: it
// returns 0, and the windows keep their classic look and procedures.

#include <gtest/gtest.h>

#include <vector>

#include "skin_test_windows.h"

namespace soundboard {
namespace {

// Hands the skin library five images it must refuse and checks that each call returns 0. It then
// checks that the windows made beforehand are untouched. The frame and button keep the procedures
// read before any call, and the button keeps its push-button style. The button face and label
// background still paint in the system's button-face colour, and the caption shows neither of the
// parsed skin's caption colours.
TEST(SkinLibrary, RejectedImagesLeaveTheClassicLook) {
  const AttachRes attach = BindSkinLibrary();
  ASSERT_NE(attach, nullptr) << "SkinH_EL.dll beside the test, exporting SkinH_AttachRes";
  const TestWindow t = CreateTestWindow(20, 20, false);
  PumpMessages();
  // Read before any attach call, so equal values afterwards mean no rejected call subclassed the
  // windows.
  const auto frameProc = GetWindowLongPtrA(t.frame, GWLP_WNDPROC);
  const auto buttonProc = GetWindowLongPtrA(t.button, GWLP_WNDPROC);

  const std::vector<uint8_t> good = ReadSkinImage(10);
  ASSERT_EQ(good.size(), 24409u);
  Skin skin;
  // The parsed good skin supplies the colours the caption must not show.
  ASSERT_TRUE(ParseSkin(good.data(), good.size(), skin));

  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> garbled = good;
  // Flips one bit of the middle byte, so length and header stay valid and only the content is
  // wrong.
  garbled[good.size() / 2] ^= 0x40;
  // One byte over kMaxSkinBytes and starting with the good image, so only its length is wrong.
  std::vector<uint8_t> oversized(kMaxSkinBytes + 1, 0);
  std::copy(good.begin(), good.end(), oversized.begin());
  struct Case {
    const char* what;
    const unsigned char* data;
    size_t size;
  };
  const Case cases[] = {
      {"no image", nullptr, 0},
      {"the image's address with length 0", good.data(), 0},
      {"cut by one byte", cut.data(), cut.size()},
      {"one byte garbled", garbled.data(), garbled.size()},
      {"oversized", oversized.data(), oversized.size()},
  };
  for (const Case& c : cases) EXPECT_EQ(attach(c.data, unsigned(c.size), "", 0, 0, 0), 0) << c.what;

  // Forces a synchronous repaint of frame and children, so the pixels read below are drawn after
  // every rejected call.
  RedrawWindow(t.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  EXPECT_EQ(GetWindowLongPtrA(t.frame, GWLP_WNDPROC), frameProc) << "the window is not subclassed";
  EXPECT_EQ(GetWindowLongPtrA(t.button, GWLP_WNDPROC), buttonProc);
  EXPECT_EQ(GetWindowLongA(t.button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  const POINT face = ButtonFacePoint(t.button);
  EXPECT_TRUE(WaitFor([&] { return Near(PixelOf(t.button, face.x, face.y), GetSysColor(COLOR_BTNFACE), 4); }))
      << "classic button face, got " << Describe(PixelOf(t.button, face.x, face.y));
  const POINT caption = CaptionPoint(t.frame);
  const COLORREF captionColour = PixelOf(t.frame, caption.x, caption.y);
  // Both caption colours are ruled out because the frame's activation state is not checked here.
  EXPECT_FALSE(Near(captionColour, skin.colours[kCaptionActive], 30)) << Describe(captionColour);
  EXPECT_FALSE(Near(captionColour, skin.colours[kCaptionInactive], 30)) << Describe(captionColour);
  const POINT label = LabelBackgroundPoint(t.label);
  EXPECT_TRUE(Near(PixelOf(t.label, label.x, label.y), GetSysColor(COLOR_BTNFACE), 4));
}

}  // namespace
}  // namespace soundboard
