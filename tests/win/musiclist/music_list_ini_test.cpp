// music.ini through the real file and profile services: storing, looking up,
// loading, and removing entries, also when the rewrite cannot be done.
#include "musiclist/music_list_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../textops/temp_folder_win.h"
#include "list_box_window_win.h"
#include "musiclist/list_box_view_win.h"
#include "textops/file_ops.h"

namespace soundboard {
namespace {

using Names = std::vector<Text>;

// Reads the items in order through any MusicListView, list_ among them.
Names Items(const MusicListView& list) {
  Names items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  return items;
}

class MusicListIniTest : public testing::Test {
 protected:
  TempFolder folder_;
  // Formed like the real one: a folder with its trailing "\" + "\music.ini".
  const std::string file_ = folder_.path() + "\\\\music.ini";
  // The same file as file_ with a single backslash; the tests read and write it directly, while
  // ini_ is given file_.
  const std::string plainFile_ = folder_ / "music.ini";
  ListBoxWindow window_;
  ListBoxView list_{window_.listBox()};
  MusicListIni ini_{file_};
};

TEST(MusicListFilePath, IsInTheApplicationDataFolder) {
  Text file = MusicListFile();
  EXPECT_EQ(file, AppDataDirectory() + "\\music.ini");
  // The last 11 characters are two backslashes and music.ini, the doubled separator that file_
  // copies.
  EXPECT_EQ(file.substr(file.size() - 11), "\\\\music.ini");
  // A MusicListIni made without a path uses this same file.
  EXPECT_EQ(MusicListIni().File(), file);
}

TEST_F(MusicListIniTest, StoreWritesOneLinePerNameAndLookUpReadsIt) {
  EXPECT_EQ(ini_.LookUpMusicPath("song"), "");
  ini_.StoreMusicEntry("song", "C:\\Music\\song.mp3");
  // The first store creates the file with the [音乐] header; every line ends in CR LF.
  EXPECT_EQ(FileBytes(plainFile_), "[音乐]\r\nsong=C:\\Music\\song.mp3\r\n");
  ini_.StoreMusicEntry("運", "D:\\a\\運.mp3");
  // Storing a name already present replaces its value where it stands, so song stays ahead of 運.
  ini_.StoreMusicEntry("song", "E:\\song.wav");
  EXPECT_EQ(FileBytes(plainFile_), "[音乐]\r\nsong=E:\\song.wav\r\n運=D:\\a\\運.mp3\r\n");
  EXPECT_EQ(ini_.LookUpMusicPath("song"), "E:\\song.wav");
  EXPECT_EQ(ini_.LookUpMusicPath("運"), "D:\\a\\運.mp3");
  EXPECT_EQ(ini_.LookUpMusicPath(""), "");
  EXPECT_EQ(ini_.LookUpMusicPath("none"), "");
}

TEST_F(MusicListIniTest, LookUpSeesOnlyTheMusicSection) {
  ASSERT_TRUE(PutFileBytes(plainFile_, "[其他]\r\nx=C:\\x.mp3\r\n[音乐]\r\nsong=C:\\s.mp3\r\n"));
  // Loading lists names from every section ("x" from [其他] as well), while lookup reads [音乐] only.
  ini_.LoadMusicList(list_);
  EXPECT_EQ(Items(list_), (Names{"x", "song"}));
  EXPECT_EQ(ini_.LookUpMusicPath("x"), "");
  EXPECT_EQ(ini_.LookUpMusicPath("song"), "C:\\s.mp3");
}

TEST_F(MusicListIniTest, LoadAppendsAndReloadRebuilds) {
  ASSERT_TRUE(PutFileBytes(plainFile_, "[音乐]\r\nb=1\r\n=C:\\x.mp3\r\na=\r\na=b=c\r\n\r\nb=1"));
  list_.Append("already");
  ini_.LoadMusicList(list_);
  EXPECT_EQ(Items(list_), (Names{"already", "b", "", "a", "b"}));
  window_.Select(1);
  // Reload replaces the items instead of appending, so "already" goes, and it clears the selection
  // made at index 1.
  ini_.ReloadMusicList(list_);
  EXPECT_EQ(Items(list_), (Names{"b", "", "b"}));
  EXPECT_EQ(list_.Selection(), -1);
}

TEST_F(MusicListIniTest, MissingFileGivesAnEmptyList) {
  ini_.LoadMusicList(list_);
  EXPECT_EQ(list_.Count(), 0);
}

TEST_F(MusicListIniTest, RemoveTakesOutTheEntryAndRebuildsTheList) {
  ini_.StoreMusicEntry("song", "C:\\Music\\song.mp3");
  ini_.StoreMusicEntry("intro", "D:\\Show\\intro.wav");
  ini_.StoreMusicEntry("a", "b=c");
  ini_.LoadMusicList(list_);
  // A second "song" exists only in the view, not in the file.
  list_.Append("song");
  ASSERT_EQ(Items(list_), (Names{"song", "intro", "a", "song"}));

  // The view is rebuilt from the file rather than edited: both song items go, though the file held
  // only one.
  ini_.RemoveMusicEntry("song", list_);
  EXPECT_EQ(FileBytes(plainFile_), "[音乐]\r\nintro=D:\\Show\\intro.wav\r\na=b=c\r\n");
  EXPECT_EQ(Items(list_), (Names{"intro"}));
  EXPECT_EQ(FilesIn(folder_.path()), (Names{"music.ini"}));
}

TEST_F(MusicListIniTest, RemoveOfAnUnknownOrEmptyNameWritesTheFileBackUnchanged) {
  // Nothing matches here. "" and "none" name no entry; "a" does not match "a = …" because the
  // spaces count; "last" has no final CR LF, so "last=C:\l.mp3\r\n" is not found. The listed name
  // keeps its trailing space: "a ".
  const std::string content = "[音乐]\r\nsong=C:\\Music\\song.mp3\r\na = C:\\x.mp3\r\nlast=C:\\l.mp3";
  for (const char* name : {"", "none", "a", "last"}) {
    ASSERT_TRUE(PutFileBytes(plainFile_, content));
    list_.Clear();
    // "stale" is only in the view; the rebuild replaces it with the file's names.
    list_.Append("stale");
    ini_.RemoveMusicEntry(name, list_);
    EXPECT_EQ(FileBytes(plainFile_), content) << name;
    EXPECT_EQ(Items(list_), (Names{"song", "a ", "last"})) << name;
  }
}

TEST_F(MusicListIniTest, RemoveCreatesAMissingFileEmpty) {
  // With no file, the remove leaves an empty file in its place and an empty view.
  list_.Append("stale");
  ini_.RemoveMusicEntry("song", list_);
  EXPECT_TRUE(FileExists(plainFile_));
  EXPECT_EQ(FileBytes(plainFile_), "");
  EXPECT_EQ(list_.Count(), 0);
}

TEST_F(MusicListIniTest, RemoveKeepsEverythingFromAZeroByteOn) {
  // Lengths are given because a const char* constructor stops at the zero byte. The expected 37 is
  // 49 less the 12 bytes of the first a= line; the copy after the zero is kept and is not listed.
  const std::string content("[音乐]\r\na=C:\\a.mp3\r\nb=C:\\b.mp3\r\n\0a=C:\\a.mp3\r\ntail", 49);
  ASSERT_TRUE(PutFileBytes(plainFile_, content));
  ini_.RemoveMusicEntry("a", list_);
  EXPECT_EQ(FileBytes(plainFile_), std::string("[音乐]\r\nb=C:\\b.mp3\r\n\0a=C:\\a.mp3\r\ntail", 37));
  EXPECT_EQ(Items(list_), (Names{"b"}));
}

TEST_F(MusicListIniTest, ReadOnlyOrBusyFileStaysAsItWasAndTheListComesFromIt) {
  const std::string content = "[音乐]\r\nsong=C:\\Music\\song.mp3\r\nintro=D:\\i.wav\r\n";
  ASSERT_TRUE(PutFileBytes(plainFile_, content));

  ASSERT_TRUE(SetFileAttributesA(plainFile_.c_str(), FILE_ATTRIBUTE_READONLY));
  // The list starts empty here, so its items after the failed remove show it was rebuilt from the
  // unchanged file.
  ini_.RemoveMusicEntry("song", list_);
  EXPECT_EQ(FileBytes(plainFile_), content);
  EXPECT_EQ(Items(list_), (Names{"song", "intro"}));
  ASSERT_TRUE(SetFileAttributesA(plainFile_.c_str(), FILE_ATTRIBUTE_NORMAL));

  // Another program reads it and lets others read, not write.
  HANDLE reader = CreateFileA(plainFile_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Cleared so the items after the remove must come from reading the file again.
  list_.Clear();
  ini_.RemoveMusicEntry("song", list_);
  CloseHandle(reader);
  EXPECT_EQ(FileBytes(plainFile_), content);
  EXPECT_EQ(Items(list_), (Names{"song", "intro"}));
  EXPECT_EQ(FilesIn(folder_.path()), (Names{"music.ini"}));
}

TEST_F(MusicListIniTest, FileThatCannotBeReadIsNotRewrittenAndTheListStays) {
  const std::string content = "[音乐]\r\nsong=C:\\Music\\song.mp3\r\nintro=D:\\i.wav\r\n";
  struct Holder {
    const char* what;
    DWORD access;
    DWORD share;
  };
  // Two ways to hold the file so that reading it fails. The remove must then stop before writing,
  // and the view must not even be rebuilt.
  const Holder holders[] = {
      {"held for writing, as the profile writer holds it", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"held without read sharing", GENERIC_READ, 0},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    ASSERT_TRUE(PutFileBytes(plainFile_, content));
    list_.Clear();
    ini_.LoadMusicList(list_);
    window_.Select(0);
    HANDLE holder = CreateFileA(plainFile_.c_str(), h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The holder lets go of the file as soon as anything is written, before
    // it would replace the list file.
    bool written = false;
    // The writer drops the holder, so a remove that wrongly went on would succeed in replacing the
    // file. The written flag and the unchanged bytes together show that nothing was attempted.
    MusicListIni deleting(file_, [&](const Text& path, const ByteBlock& block) {
      written = true;
      CloseHandle(holder);
      holder = INVALID_HANDLE_VALUE;
      return MusicListIni::WriteContent(path, block);
    });
    deleting.RemoveMusicEntry("song", list_);
    // Closed here only when the writer never ran.
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    EXPECT_FALSE(written);
    EXPECT_EQ(FileBytes(plainFile_), content);
    EXPECT_EQ(Items(list_), (Names{"song", "intro"}));
    // The view keeps selection 0; it was not rebuilt, unlike the read-only case above.
    EXPECT_EQ(list_.Selection(), 0);
    EXPECT_EQ(FilesIn(folder_.path()), (Names{"music.ini"}));
  }
}

TEST_F(MusicListIniTest, RewrittenFileKeepsItsAttributes) {
  ASSERT_TRUE(PutFileBytes(plainFile_, "[音乐]\r\nsong=C:\\Music\\song.mp3\r\nintro=D:\\i.wav\r\n"));
  ASSERT_TRUE(SetFileAttributesA(plainFile_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ini_.RemoveMusicEntry("song", list_);
  EXPECT_EQ(FileBytes(plainFile_), "[音乐]\r\nintro=D:\\i.wav\r\n");
  DWORD attributes = GetFileAttributesA(plainFile_.c_str());
  // Read-only is masked in as well, so the rewrite must neither drop hidden or system nor add
  // read-only.
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
            DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM})
      << std::hex << attributes;
  EXPECT_EQ(FilesIn(folder_.path()), (Names{"music.ini"}));
}

TEST_F(MusicListIniTest, WriteThatFailsPartWayLeavesTheOldFileWhole) {
  const std::string content = "[音乐]\r\nsong=C:\\Music\\song.mp3\r\nintro=D:\\Show\\intro.wav\r\n";
  ASSERT_TRUE(PutFileBytes(plainFile_, content));
  std::string written;
  // Writes the first half of the new content, then fails, as a full disk would.
  MusicListIni failing(file_, [&](const Text& path, const ByteBlock& block) {
    // Half the bytes, rounded down, and then a failure, as a short write on a full disk.
    ByteBlock half(block.begin(), block.begin() + block.size() / 2);
    EXPECT_TRUE(WriteWholeFile(path, {half}));
    written = FileBytes(path);
    return false;
  });
  failing.RemoveMusicEntry("song", list_);
  // The writer saw the first half of the new content. The list file still holds the old content,
  // and no other file is left in the folder.
  EXPECT_EQ(written, std::string("[音乐]\r\nintro=D:\\Show\\intro.wav\r\n").substr(0, 16));
  EXPECT_EQ(FileBytes(plainFile_), content);
  EXPECT_EQ(Items(list_), (Names{"song", "intro"}));
  EXPECT_EQ(FilesIn(folder_.path()), (Names{"music.ini"}));
}

TEST_F(MusicListIniTest, TemporaryFilesLeftByEndedCopiesGoAtTheNextWrite) {
  // Named as the program names its temporary files beside the list file;
  // the others are other programs' (GetTempFileName's "mus1A2B.tmp" among
  // them), and stay.
  const Names left = {"music.ini.soundboard-00001A2B.tmp", "music.ini.soundboard-ffffffff.tmp",
                      "MUSIC.INI.SOUNDBOARD-00000000.TMP"};
  const Names others = {"mus1A2B.tmp", "music.ini.soundboard-1A2B.tmp", "music.ini.soundboard-0000XYZW.tmp",
                        "music.tmp", "other.tmp", "music.ini.soundboard-00001A2B.txt"};
  struct Write {
    const char* what;
    std::function<void()> write;
  };
  const Write writes[] = {
      {"store", [&] { ini_.StoreMusicEntry("song", "C:\\Music\\song.mp3"); }},
      {"remove", [&] { ini_.RemoveMusicEntry("song", list_); }},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.what);
    // The leftovers hold a list header; the others hold "kept". Both are put back before each
    // write.
    for (const Text& name : left) ASSERT_TRUE(PutFileBytes(folder_ / name, "[音乐]\r\n"));
    for (const Text& name : others) ASSERT_TRUE(PutFileBytes(folder_ / name, "kept"));
    w.write();
    Names expected = others;
    expected.push_back("music.ini");
    // Both lists are sorted, so the order FilesIn gives does not matter.
    std::sort(expected.begin(), expected.end());
    Names files = FilesIn(folder_.path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expected);
  }
}

TEST_F(MusicListIniTest, AFolderInTheListFilesPlaceGivesAnEmptyListAndStays) {
  ASSERT_TRUE(CreateDirectoryA(plainFile_.c_str(), nullptr));
  // With a folder at the list file's path, store and remove both fail to write, and the view still
  // ends up empty with no selection.
  ini_.StoreMusicEntry("added", "C:\\added.mp3");
  list_.Append("added");
  window_.Select(0);
  ini_.RemoveMusicEntry("added", list_);
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(list_.Selection(), -1);
  EXPECT_NE(GetFileAttributesA(plainFile_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // FilesIn gives no names here; the folder at music.ini's place is not among them.
  EXPECT_EQ(FilesIn(folder_.path()), Names{});
}

}  // namespace
}  // namespace soundboard
