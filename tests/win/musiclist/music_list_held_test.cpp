// music.ini and its temporary file held for a moment by another program, as
// a virus scanner, the search indexer or a sync client holds a file that was
// just written: open, letting others read and write it but not delete or
// rename it. A change waits for it, and a holder that does not let go leaves
// the list as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "../textops/temp_folder_win.h"
#include "list_box_window_win.h"
#include "musiclist/list_box_view_win.h"
#include "musiclist/list_temporary_file.h"
#include "musiclist/list_temporary_file_win.h"
#include "musiclist/music_list_ini.h"
#include "platform/held_file_retry_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

using Names = std::vector<Text>;

const std::string kList = "[音乐]\r\nsong=C:\\Music\\song.mp3\r\nintro=D:\\i.wav\r\n";

// A handle on a file as a scanner holds it; it lets go when the program has
// waited for it the given number of times (never, by default).
class Holder {
 public:
  void Hold(const std::string& path, int lettingGoAtWait = 0) {
    handle_ = CreateFileW(WideFromText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    lettingGoAtWait_ = lettingGoAtWait;
  }
  void LetGo() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  void OnWait(int wait) {
    waits_ = wait;
    if (wait == lettingGoAtWait_) LetGo();
  }
  int Waits() const { return waits_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  int lettingGoAtWait_ = 0;
  int waits_ = 0;
};

Holder* g_holder = nullptr;

class MusicListHeld : public testing::Test {
 protected:
  void SetUp() override {
    g_holder = &holder_;
    SetHeldRetryHookForTests([](int wait) { g_holder->OnWait(wait); });
    ASSERT_TRUE(PutFileBytes(plainFile_, kList));
  }
  void TearDown() override {
    SetHeldRetryHookForTests(nullptr);
    holder_.LetGo();
    g_holder = nullptr;
  }

  TempFolder folder_;
  const std::string file_ = folder_.path() + "\\\\music.ini";
  const std::string plainFile_ = folder_ / "music.ini";
  ListBoxWindow window_;
  ListBoxView list_{window_.listBox()};
  MusicListIni ini_{file_};
  Holder holder_;
};

TEST_F(MusicListHeld, AStoreAndADeleteWaitForTheListFileToBeLetGo) {
  holder_.Hold(plainFile_, 3);  // 150 ms of waits
  ini_.StoreMusicEntry("new", "E:\\new.mp3");
  EXPECT_EQ(holder_.Waits(), 3);
  EXPECT_EQ(FileBytes(plainFile_), kList + "new=E:\\new.mp3\r\n");

  holder_.Hold(plainFile_, 4);  // 250 ms
  ini_.RemoveMusicEntry("song", list_);
  EXPECT_EQ(holder_.Waits(), 4);
  EXPECT_EQ(FileBytes(plainFile_), "[音乐]\r\nintro=D:\\i.wav\r\nnew=E:\\new.mp3\r\n");
  EXPECT_EQ(FilesIn(folder_.path()), Names{"music.ini"});
}

// The new temporary file is what a scanner looks at first: it grabs it as
// soon as it is made, and the program's write waits for it.
TEST_F(MusicListHeld, AStoreWaitsForItsTemporaryFileToBeLetGo) {
  bool grabbed = false;
  MusicListIni storing(file_, [&](const Text& path, const ByteBlock& content) {
    if (!grabbed) {
      grabbed = true;
      holder_.Hold(path, 3);
    }
    return MusicListIni::WriteContent(path, content);
  });
  storing.StoreMusicEntry("new", "E:\\new.mp3");
  EXPECT_TRUE(grabbed);
  EXPECT_EQ(holder_.Waits(), 3);
  EXPECT_EQ(FileBytes(plainFile_), kList + "new=E:\\new.mp3\r\n");
  EXPECT_EQ(FilesIn(folder_.path()), Names{"music.ini"});
}

// A holder that never lets go: the store fails as any failed store does
// (the list file as it was), and nothing else is lost or left behind.
TEST_F(MusicListHeld, AHolderThatNeverLetsGoLeavesTheListAsItWas) {
  holder_.Hold(plainFile_);
  ini_.StoreMusicEntry("new", "E:\\new.mp3");
  EXPECT_EQ(holder_.Waits(), kHeldRetries);
  holder_.LetGo();
  EXPECT_EQ(FileBytes(plainFile_), kList);
  EXPECT_EQ(FilesIn(folder_.path()), Names{"music.ini"});
}

// A name whose file is being deleted (still open elsewhere) is taken: the
// next name is made, at once, and a folder that takes files is not mistaken
// for one that takes none. (Windows answers "access denied" for such a name,
// Wine "exists": here the case passes either way.)
TEST_F(MusicListHeld, ANameWhoseDeletionIsPendingIsPassedOver) {
  const std::string pending = folder_ / TemporaryFileName(0x100);
  ASSERT_TRUE(PutFileBytes(pending, "x"));
  HANDLE open = CreateFileW(WideFromText(pending).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(DeleteFileW(WideFromText(pending).c_str()));
  DWORD error = 0;
  const Text made = NewTemporaryFileBeside(file_, error, 0x100);
  CloseHandle(open);
  EXPECT_EQ(made, folder_.path() + "\\\\" + TemporaryFileName(0x101));
  EXPECT_EQ(holder_.Waits(), 0);
  DeleteFileW(WideFromText(made).c_str());
}

}  // namespace
}  // namespace soundboard
