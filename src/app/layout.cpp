/*
 * Describes the main window as data: its title and design size, the controls on the window and on
 * each tab page, and the tab titles. Each accessor builds its table once, on first call, into a
 * function-local static and returns a reference, so MainWindow can keep pointers to the specs for
 * the whole run. Controls are created in table order, each below its siblings, so an earlier entry
 * lies above later ones.
 */
#include "app/layout.h"

#include <array>

#include "app/product.h"
#include "links/link_table.h"
#include "sound/sound_catalogue.h"

namespace soundboard {
namespace {

constexpr FontSpec kDefaultFont{};
// FontFor caches one HFONT per face and pixel height, so every control sharing one of these specs
// shares one font.
constexpr FontSpec kSongTi15{"宋体", 15};
constexpr FontSpec kSongTi16{"宋体", 16};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

using K = ControlKind;

// The site's name and the address of the link that 透明标签2 opens; it fits
// the label's 152 pixels in the default GUI font with the default link.
std::string VendorSiteCaption() { return std::string(kVendorSiteName) + " " + LinkAddress(SiteLink()); }

std::vector<ControlSpec> BuildWindowControls() {
  // Entries run from the top sibling down. The banner (y 0 to 88) comes before the tab control (y
  // 64 to 392), so it covers the tab control's upper 24 pixels. The open-file dialog gets no
  // window but still uses up a control id, and the three hidden buttons are created without
  // WS_VISIBLE.
  return {
      {.name = "透明标签7", .kind = K::TransparentLabel, .page = kOnWindow,
       .x = 16, .y = 400, .width = 152, .height = 24,
       .caption = VendorSiteCaption(), .visible = true, .font = kDefaultFont, .textColour = kBlack},
      {.name = "透明标签2", .kind = K::TransparentLabel, .page = kOnWindow,
       .x = 560, .y = 48, .width = 112, .height = 24,
       .caption = "双击文件名字播放", .visible = true, .font = kDefaultFont, .textColour = kBlack},
      {.name = "透明标签1", .kind = K::TransparentLabel, .page = kOnWindow,
       .x = 544, .y = 8, .width = 144, .height = 32,
       .caption = "自定义添加MP3格式的文件", .visible = true, .font = kDefaultFont, .textColour = kBlack},
      {.name = kBannerName, .kind = K::PictureBox, .page = kOnWindow,
       .x = 0, .y = 0, .width = 520, .height = 88,
       .caption = "", .visible = true, .font = kDefaultFont, .handPointer = true},
      {.name = "按钮17", .kind = K::PushButton, .page = kOnWindow,
       .x = 408, .y = 400, .width = 80, .height = 24,
       .caption = "拉伸窗口", .visible = true},
      {.name = "按钮16", .kind = K::PushButton, .page = kOnWindow,
       .x = 648, .y = 400, .width = 56, .height = 24,
       .caption = "删除", .visible = true},
      {.name = "按钮15", .kind = K::PushButton, .page = kOnWindow,
       .x = 584, .y = 400, .width = 56, .height = 24,
       .caption = "暂停", .visible = true},
      {.name = "按钮14", .kind = K::PushButton, .page = kOnWindow,
       .x = 520, .y = 400, .width = 56, .height = 24,
       .caption = "添加", .visible = true},
      {.name = kOpenFileDialogName, .kind = K::OpenFileDialog, .page = kOnWindow,
       .x = 528, .y = 296, .width = 26, .height = 26,
       .caption = "", .visible = false},
      {.name = kMusicListName, .kind = K::ListBox, .page = kOnWindow,
       .x = 520, .y = 88, .width = 192, .height = 304,
       .caption = "", .visible = true, .font = kSongTi16, .textColour = kListText},
      {.name = "按钮13", .kind = K::PushButton, .page = kOnWindow,
       .x = 168, .y = 440, .width = 72, .height = 32,
       .caption = "客服QQ", .visible = false},
      {.name = "按钮2", .kind = K::PushButton, .page = kOnWindow,
       .x = 88, .y = 464, .width = 72, .height = 32,
       .caption = "客服QQ", .visible = false},
      {.name = "按钮1", .kind = K::PushButton, .page = kOnWindow,
       .x = 8, .y = 440, .width = 72, .height = 32,
       .caption = "客服QQ", .visible = false},
      {.name = kTabControlName, .kind = K::TabControl, .page = kOnWindow,
       .x = 0, .y = 64, .width = 520, .height = 328,
       .caption = "", .visible = true, .font = kTabHeaderFont},
  };
}

// Captions of the buttons of pages 2 to 5, the same on every page.
std::string OtherPageCaption(int row, int column) {
  // column must be below kGridSize, because operator[] on std::array does not check it.
  static constexpr std::array<std::string_view, kGridSize> kRow0{
      "手枪声音", "尖叫声", "女人呻吟", "亲嘴声", "亲嘴声女", "乌鸦飞过", "群众笑声"};
  static constexpr std::array<std::string_view, kGridSize> kRow1{
      "群斗剑击", "轻微掌声", "敲钟声", "敲锣声音", "男人咳嗽", "开枪", "救护车"};
  if (row == 0) return std::string(kRow0[column]);
  if (row == 1) return std::string(kRow1[column]);
  // Every other cell falls through to the last line: (3, 2) gives 手枪声音, (6, 3) gives 暂停 and (6, 0)
  // gives 手枪声音.
  if (row == 6 && column == 3) return "暂停";
  if (row == 6 && column == 6) return "按钮";
  return "手枪声音";
}

std::vector<ControlSpec> BuildTabPageControls() {
  std::vector<ControlSpec> controls = {
      {.name = "透明标签6", .kind = K::TransparentLabel, .page = 0,
       .x = 376, .y = 0, .width = 64, .height = 24,
       .caption = "进入淘宝", .visible = true, .font = kSongTi15, .textColour = kRed, .handPointer = true},
      {.name = "透明标签5", .kind = K::TransparentLabel, .page = 0,
       .x = 448, .y = 0, .width = 64, .height = 24,
       .caption = "进入拍拍", .visible = true, .font = kSongTi15, .textColour = kRed, .handPointer = true},
      {.name = "透明标签4", .kind = K::TransparentLabel, .page = 0,
       .x = 304, .y = 0, .width = 64, .height = 24,
       .caption = "进入淘宝", .visible = true, .font = kSongTi15, .textColour = kRed, .handPointer = true},
      {.name = "透明标签3", .kind = K::TransparentLabel, .page = 0,
       .x = 72, .y = 0, .width = 216, .height = 24,
       .caption = kPromotionLine, .visible = true, .font = kSongTi15, .textColour = kBlue},
  };
  // Page 0 gets one button per catalogue cell, named, captioned and placed by that cell's row and
  // column, so grid positions that no catalogue cell names stay empty.
  for (const SoundCell& cell : SoundCatalogue()) {
    controls.push_back({.name = std::string(cell.control), .kind = K::PushButton, .page = 0,
                        .x = CellX(cell.column), .y = CellY(cell.row), .width = kCellWidth, .height = kCellHeight,
                        .caption = std::string(cell.caption), .visible = true});
  }
  // Pages 2 to 5 repeat the grid with buttons that do nothing. They are
  // numbered 按钮_播放94 onwards, page by page and row by row, except the two
  // cells of the last row at columns 3 and 6, which are 按钮5 to 按钮12.
  int playNumber = 94;
  int plainNumber = 5;
  for (int page = 1; page < kTabPageCount; ++page) {
    for (int row = 0; row < kGridSize; ++row) {
      for (int column = 0; column < kGridSize; ++column) {
        const bool plain = row == 6 && (column == 3 || column == 6);
        // Post-increment moves each counter only on its own kind of cell. On page 1, row 6, column
        // 3 takes 按钮5 and column 6 takes 按钮6, while the play number simply continues across them.
        std::string name = plain ? "按钮" + std::to_string(plainNumber++)
                                 : "按钮_播放" + std::to_string(playNumber++);
        // visible is true, yet ControlStyle sets WS_VISIBLE only for window controls and page 0,
        // so these buttons stay hidden.
        controls.push_back({.name = std::move(name), .kind = K::PushButton, .page = page,
                            .x = CellX(column), .y = CellY(row), .width = kCellWidth, .height = kCellHeight,
                            .caption = OtherPageCaption(row, column), .visible = true});
      }
    }
  }
  // The labels come first in the vector, so they are stacked above the page-0 buttons. PaintOrder
  // walks this vector backwards to paint from the bottom up.
  return controls;
}

}  // namespace

const WindowSpec& MainWindowSpec() {
  // Create centres the window on these sizes. On a 1920 by 1080 screen, left is (1920 − 722) / 2 =
  // 599 and top is (1080 − 468) / 2 = 306.
  static const WindowSpec spec{kProductName, 722, 468};
  return spec;
}

const std::vector<ControlSpec>& WindowControls() {
  static const std::vector<ControlSpec> controls = BuildWindowControls();
  return controls;
}

const std::vector<ControlSpec>& TabPageControls() {
  static const std::vector<ControlSpec> controls = BuildTabPageControls();
  return controls;
}

const std::vector<std::string_view>& TabPageTitles() {
  // SetUpTabControl inserts these titles in this order and selects index 0, the only page whose
  // controls are shown.
  static const std::vector<std::string_view> titles{"首页", "第二页", "第三页", "第四页", "第五页"};
  return titles;
}

}  // namespace soundboard
