// The clicked handlers of the board against a recording Player and window.
#include "app/click_handlers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/layout.h"
#include "app/program_directory.h"
#include "fake_window_width_and_band.h"

namespace soundboard {
namespace {

// Records each Play call's paths and repeat count in order and counts Pause calls, so a test can
// compare the whole call list and catch an extra or doubled play.
class RecordingPlayer final : public PlayControls {
 public:
  struct PlayCall {
    std::vector<std::string> paths;
    int32_t repeatCount;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of calls field by field.
    bool operator==(const PlayCall&) const = default;
  };
  void Play(const std::vector<std::string>& paths, int32_t repeatCount) override {
    plays.push_back({paths, repeatCount});
  }
  void Pause() override { ++pauses; }

  std::vector<PlayCall> plays;
  int pauses = 0;
};

// Each play cell and the file it plays, written out apart from the catalogue
// so that a mix-up of two names there shows here.
const std::map<std::string, std::string>& ExpectedFiles() {
  // Built once on first use. A repeated key in this list would silently keep only one entry, which
  // the size assertion of 46 in the first test catches.
  static const std::map<std::string, std::string> files = {
      {"按钮_播放", "手枪声音.mp3"},     {"按钮_播放10", "尖叫声.mp3"},     {"按钮_播放36", "女人呻吟声.mp3"},
      {"按钮_播放44", "亲嘴声(敷衍).mp3"}, {"按钮_播放28", "亲嘴声(女).mp3"},  {"按钮_播放24", "乌鸦飞过.mp3"},
      {"按钮_播放20", "群众笑声.mp3"},   {"按钮_播放40", "群斗剑击.mp3"},   {"按钮_播放23", "轻微掌声.mp3"},
      {"按钮_播放19", "敲钟声.mp3"},     {"按钮_播放15", "敲锣声音.mp3"},   {"按钮_播放11", "男人咳嗽声.mp3"},
      {"按钮_播放3", "开枪.mp3"},        {"按钮_播放18", "救护车.mp3"},     {"按钮_播放66", "精神病热线.mp3"},
      {"按钮_播放52", "贱笑.mp3"},       {"按钮_播放69", "激烈掌声.mp3"},   {"按钮_播放68", "鬼叫声(男).mp3"},
      {"按钮_播放67", "鼓声.mp3"},       {"按钮_播放71", "狗叫.mp3"},       {"按钮_播放86", "给枪上膛.mp3"},
      {"按钮_播放89", "非诚勿扰亮灯.mp3"}, {"按钮_播放91", "打架现场声音.mp3"}, {"按钮_播放61", "打呼噜.mp3"},
      {"按钮_播放64", "鞭打男人.mp3"},   {"按钮_播放63", "婴儿笑声.mp3"},   {"按钮_播放75", "直升飞机.mp3"},
      {"按钮_播放87", "Dorvik笑声.mp3"}, {"按钮_播放92", "搓碟.mp3"},       {"按钮_播放65", "做人要厚道点.mp3"},
      {"按钮_播放72", "砸玻璃声音.mp3"}, {"按钮_播放60", "英文正数.mp3"},   {"按钮_播放59", "鄙视声音.mp3"},
      {"按钮_播放79", "打饱嗝声.mp3"},   {"按钮_播放88", "欢呼掌声.mp3"},   {"按钮_播放14", "哈欠声.mp3"},
      {"按钮_播放16", "鬼叫声(女).mp3"}, {"按钮_播放57", "机枪扫射.mp3"},   {"按钮_播放56", "新闻联播.mp3"},
      {"按钮_播放55", "心跳声.mp3"},     {"按钮_播放81", "邪恶的笑.mp3"},   {"按钮_播放84", "恐怖笛声.mp3"},
      {"按钮_播放50", "小孩叫声.mp3"},   {"按钮_播放49", "小孩哭声.mp3"},   {"按钮_播放53", "惊呼声.mp3"},
      {"按钮3", "版权.mp3"},
  };
  return files;
}

class ClickHandlersTest : public ::testing::Test {
 protected:
  // Every expected path is built from this directory; TearDown resets it to empty so the setting
  // does not carry into other tests.
  void SetUp() override { SetProgramDirectory("C:\\舞台"); }
  void TearDown() override { SetProgramDirectory(""); }

  // Clicks the control's handler; false when it has none.
  bool Click(std::string_view control) {
    // Linear search, first match wins; duplicate bindings are checked separately in the last test.
    for (const ClickHandler& handler : handlers_) {
      if (handler.control == control) {
        handler.onClick();
        return true;
      }
    }
    return false;
  }

  RecordingPlayer player_;
  testing::FakeWindowWidthAndBand window_;
  // player_ and window_ are declared above handlers_, so both exist before ClickHandlers receives
  // them.
  std::vector<ClickHandler> handlers_ = ClickHandlers(player_, window_);
};

// Each cell must produce exactly one Play of one path, the program directory, a backslash and its
// file, with repeat count 1: 按钮3 gives "C:\\舞台\\版权.mp3". No pause or window change may happen
// along the way.
TEST_F(ClickHandlersTest, EveryPlayCellPlaysItsOwnFileOnceFromTheProgramDirectory) {
  ASSERT_EQ(ExpectedFiles().size(), 46u);
  for (const auto& [control, file] : ExpectedFiles()) {
    SCOPED_TRACE(control);
    player_.plays.clear();
    ASSERT_TRUE(Click(control));
    const RecordingPlayer::PlayCall expected{{"C:\\舞台\\" + file}, 1};
    EXPECT_EQ(player_.plays, std::vector<RecordingPlayer::PlayCall>{expected});
  }
  EXPECT_EQ(player_.pauses, 0);
  EXPECT_TRUE(window_.widthsSet.empty());
  EXPECT_TRUE(window_.onTopSet.empty());
}

// The handlers were made while the directory was C:\舞台, yet after the change they play from D:, so
// the path must be joined at click time, not when the handler is built.
TEST_F(ClickHandlersTest, ThePathIsFormedAtEveryClick) {
  ASSERT_TRUE(Click("按钮_播放44"));
  SetProgramDirectory("D:");
  ASSERT_TRUE(Click("按钮_播放44"));
  ASSERT_TRUE(Click("按钮_播放44"));
  ASSERT_EQ(player_.plays.size(), 3u);
  EXPECT_EQ(player_.plays[0].paths, std::vector<std::string>{"C:\\舞台\\亲嘴声(敷衍).mp3"});
  EXPECT_EQ(player_.plays[1].paths, std::vector<std::string>{"D:\\亲嘴声(敷衍).mp3"});
  EXPECT_EQ(player_.plays[2], player_.plays[1]) << "a second click plays the same file again";
}

TEST_F(ClickHandlersTest, BothPauseButtonsPauseAndPlayNothing) {
  ASSERT_TRUE(Click("按钮4"));
  EXPECT_EQ(player_.pauses, 1);
  ASSERT_TRUE(Click("按钮15"));
  EXPECT_EQ(player_.pauses, 2);
  EXPECT_TRUE(player_.plays.empty());
}

// The fake window returns the width last set, so the second click of 按钮17 finds NarrowWidth, and
// the expected sequence NarrowWidth then WideWidth follows from that.
TEST_F(ClickHandlersTest, WindowToolsChangeTheWindowAndPlayNothing) {
  ASSERT_TRUE(Click("按钮_播放85"));
  ASSERT_TRUE(Click("按钮_播放51"));
  EXPECT_EQ(window_.onTopSet, (std::vector<bool>{true, false}));
  ASSERT_TRUE(Click("按钮17"));
  ASSERT_TRUE(Click("按钮17"));
  EXPECT_EQ(window_.widthsSet, (std::vector<int32_t>{NarrowWidth, WideWidth}));
  EXPECT_TRUE(player_.plays.empty());
  EXPECT_EQ(player_.pauses, 0);
}

// Bound names are collected into a set, whose insert reports a control bound twice; each handler
// must also hold a callable.
TEST_F(ClickHandlersTest, OnlyTheBoardThePanelPauseAndTheStretchButtonHaveHandlers) {
  std::set<std::string> bound;
  for (const ClickHandler& handler : handlers_) {
    EXPECT_TRUE(bound.insert(std::string(handler.control)).second) << handler.control << " bound twice";
    EXPECT_TRUE(handler.onClick) << handler.control;
  }
  std::set<std::string> expected = {"按钮4", "按钮15", "按钮17", "按钮_播放85", "按钮_播放51"};
  // The expected set is the 5 tool and pause buttons plus the 46 cells, 51 names in all.
  for (const auto& [control, file] : ExpectedFiles()) expected.insert(control);
  EXPECT_EQ(bound, expected);

  int otherPageButtons = 0;
  for (const ControlSpec& spec : TabPageControls()) {
    // Skips the first page, whose cells do have handlers; the later pages' buttons share the play
    // prefix but must stay unbound.
    if (spec.page <= 0) continue;
    ++otherPageButtons;
    EXPECT_FALSE(Click(spec.name)) << spec.name << " on page " << spec.page;
  }
  // Four later pages of 49 buttons each give 196 controls, none of which may play or pause
  // anything.
  EXPECT_EQ(otherPageButtons, 4 * 49);
  EXPECT_TRUE(player_.plays.empty());
  EXPECT_EQ(player_.pauses, 0);
}

}  // namespace
}  // namespace soundboard
