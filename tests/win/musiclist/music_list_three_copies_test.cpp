// Three copies of the program over one music.ini of 2,000 entries, each
// deleting an entry of its own: copy A is still filling its list box after
// its Delete when B and C delete theirs. No Delete may be undone by another
// copy writing the list it read before that Delete. The copies are this
// executable started again.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../textops/temp_folder_win.h"
#include "copy_process_win.h"
#include "musiclist/music_list_ini.h"

namespace soundboard {
namespace {

constexpr char kListFile[] = "SOUNDBOARD_TEST_LIST_FILE";
constexpr char kDeletedName[] = "SOUNDBOARD_TEST_DELETED_NAME";
constexpr char kGoEvent[] = "SOUNDBOARD_TEST_GO";
// Copy A: set when its list box is being filled, and the one it waits for
// before it goes on filling.
constexpr char kFillingEvent[] = "SOUNDBOARD_TEST_FILLING";
constexpr char kGoOnEvent[] = "SOUNDBOARD_TEST_GO_ON";
// Copies B and C: each sets its own once it has read the list file for its
// Delete, and waits a moment for the other's before it writes.
constexpr char kReadEvent[] = "SOUNDBOARD_TEST_READ";
constexpr char kOtherReadEvent[] = "SOUNDBOARD_TEST_OTHER_READ";
constexpr int kEntries = 2000;
constexpr int kTrials = 3;

std::string EntryName(int i) { return "entry" + std::to_string(i); }
std::string EntryPath(int i) { return "D:\\Music\\" + EntryName(i) + ".mp3"; }

// A list box in memory whose refill, when filling names an event, says so
// and then waits for goOn before it fills anything.
class WaitingList : public MusicListView {
 public:
  WaitingList(const std::string& filling, const std::string& goOn) {
    if (!filling.empty()) {
      filling_.emplace(filling);
      goOn_.emplace(goOn);
    }
  }
  int Count() const override { return static_cast<int>(items_.size()); }
  void Insert(int index, const Text& name) override { items_.insert(items_.begin() + index, name); }
  Text ItemText(int index) const override { return index >= 0 && index < Count() ? items_[index] : Text(); }
  int Selection() const override { return -1; }
  void Clear() override {
    if (filling_) {
      filling_->Set();
      goOn_->WaitFor(120000);
    }
    items_.clear();
  }

 private:
  std::vector<Text> items_;
  std::optional<NamedEvent> filling_, goOn_;
};

// A deleting copy: waits for the word, then deletes its entry as Delete does.
TEST(MusicListThreeCopies, DISABLED_DeletingCopy) {
  const std::string file = EnvironmentValue(kListFile);
  ASSERT_FALSE(file.empty()) << "started by the test below only";
  NamedEvent go(EnvironmentValue(kGoEvent));
  WaitingList list(EnvironmentValue(kFillingEvent), EnvironmentValue(kGoOnEvent));
  const std::string read = EnvironmentValue(kReadEvent);
  MusicListIni::ContentWriter writer = MusicListIni::WriteContent;
  if (!read.empty()) {
    writer = [read, other = EnvironmentValue(kOtherReadEvent)](const Text& path, const ByteBlock& content) {
      NamedEvent mine(read), others(other);
      mine.Set();
      // Long enough for a copy that goes on beside this one to read the file
      // too; a copy that waits for this one's lock never comes.
      others.WaitFor(1000);
      return MusicListIni::WriteContent(path, content);
    };
  }
  MusicListIni ini(file, writer);
  ASSERT_TRUE(go.WaitFor(60000));
  ini.RemoveMusicEntry(EnvironmentValue(kDeletedName), list);
}

TEST(MusicListThreeCopies, DeletesWhileAnotherCopyFillsItsListAllHold) {
  TempFolder folder;
  const std::string file = folder / "music.ini";
  const std::string test = "MusicListThreeCopies.DISABLED_DeletingCopy";
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::string list = "[音乐]\r\n";
    for (int i = 0; i < kEntries; ++i) list += EntryName(i) + "=" + EntryPath(i) + "\r\n";
    ASSERT_TRUE(PutFileBytes(file, list));
    const int deletedByA = 10, deletedByB = 1000, deletedByC = 1990;

    NamedEvent goA(UniqueEventName("go-a")), filling(UniqueEventName("filling")), goOn(UniqueEventName("go-on"));
    CopyProcess a(test, {{kListFile, file},
                         {kDeletedName, EntryName(deletedByA)},
                         {kGoEvent, goA.name()},
                         {kFillingEvent, filling.name()},
                         {kGoOnEvent, goOn.name()}});
    ASSERT_TRUE(a.Started());
    goA.Set();
    HANDLE fillingOrEnded[] = {filling.handle(), a.handle()};
    ASSERT_EQ(WaitForMultipleObjects(2, fillingOrEnded, FALSE, 60000), WAIT_OBJECT_0) << "copy A did not refill";

    NamedEvent goBC(UniqueEventName("go-bc")), readB(UniqueEventName("read-b")), readC(UniqueEventName("read-c"));
    CopyProcess b(test, {{kListFile, file},
                         {kDeletedName, EntryName(deletedByB)},
                         {kGoEvent, goBC.name()},
                         {kReadEvent, readB.name()},
                         {kOtherReadEvent, readC.name()}});
    CopyProcess c(test, {{kListFile, file},
                         {kDeletedName, EntryName(deletedByC)},
                         {kGoEvent, goBC.name()},
                         {kReadEvent, readC.name()},
                         {kOtherReadEvent, readB.name()}});
    ASSERT_TRUE(b.Started() && c.Started());
    goBC.Set();
    EXPECT_EQ(b.WaitForExit(120000), 0);
    EXPECT_EQ(c.WaitForExit(120000), 0);
    goOn.Set();
    EXPECT_EQ(a.WaitForExit(120000), 0);

    MusicListIni ini(file);
    for (int i : {deletedByA, deletedByB, deletedByC}) EXPECT_EQ(ini.LookUpMusicPath(EntryName(i)), "") << i;
    int kept = 0;
    for (int i = 0; i < kEntries; ++i) kept += ini.LookUpMusicPath(EntryName(i)) == EntryPath(i);
    EXPECT_EQ(kept, kEntries - 3);
  }
}

}  // namespace
}  // namespace soundboard
