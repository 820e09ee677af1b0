// Two copies of the program over one music.ini: one adds entries while the
// other deletes. A deletion rewrites the whole file, so it must neither
// rewrite it from a read that failed nor write over an entry added after its
// read. The second copy is this test executable started again.
#include <gtest/gtest.h>

#include <string>

#include "../textops/temp_folder_win.h"
#include "list_box_window_win.h"
#include "musiclist/list_box_view_win.h"
#include "musiclist/music_list_ini.h"

namespace soundboard {
namespace {

// Tells the started copy which file to add to.
constexpr char kAddingInto[] = "SOUNDBOARD_TEST_ADDING_INTO";
constexpr int kAdded = 150;

std::string AddedName(int i) { return "add" + std::to_string(i); }
std::string AddedPath(int i) { return "D:\\added\\" + AddedName(i) + ".mp3"; }

// The adding copy: stores one entry after another, as Add does.
TEST(MusicListTwoPrograms, DISABLED_AddingCopy) {
  char file[MAX_PATH] = {};
  ASSERT_NE(GetEnvironmentVariableA(kAddingInto, file, sizeof file), 0u) << "started by the test below only";
  MusicListIni ini(file);
  for (int i = 0; i < kAdded; ++i) ini.StoreMusicEntry(AddedName(i), AddedPath(i));
}

TEST(MusicListTwoPrograms, DeletingWhileTheOtherAddsLosesNoAddedEntry) {
  TempFolder folder;
  const std::string file = folder / "music.ini";
  ASSERT_TRUE(PutFileBytes(file, "[音乐]\r\nfixed=C:\\fixed.mp3\r\n"));

  char self[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
  std::string command = std::string("\"") + self +
                        "\" --gtest_also_run_disabled_tests --gtest_filter=MusicListTwoPrograms.DISABLED_AddingCopy";
  ASSERT_TRUE(SetEnvironmentVariableA(kAddingInto, file.c_str()));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION adding = {};
  // In a folder that is there: this one's current directory may be a folder
  // that an earlier case chose in the open-file dialog, and removed since.
  BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path().c_str(),
                                &startup, &adding);
  SetEnvironmentVariableA(kAddingInto, nullptr);
  ASSERT_TRUE(started);
  CloseHandle(adding.hThread);

  // Deletes the fixed entry, then goes on deleting it (each time rewriting the
  // whole file) until the other copy is done. This copy does not store: two
  // profile writers at once are the profile service's own affair.
  ListBoxWindow window;
  ListBoxView list(window.listBox());
  MusicListIni ini(file);
  int deletions = 0;
  DWORD start = GetTickCount();
  while (WaitForSingleObject(adding.hProcess, 0) == WAIT_TIMEOUT && GetTickCount() - start < 60000) {
    ini.RemoveMusicEntry("fixed", list);
    ++deletions;
  }
  DWORD waited = WaitForSingleObject(adding.hProcess, 0);
  if (waited == WAIT_TIMEOUT) TerminateProcess(adding.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(adding.hProcess, &exitCode);
  CloseHandle(adding.hProcess);
  ASSERT_NE(waited, static_cast<DWORD>(WAIT_TIMEOUT)) << "the adding copy did not finish within 60 s";
  EXPECT_EQ(exitCode, 0u) << "the adding copy failed";
  EXPECT_GT(deletions, 0);

  const std::string content = FileBytes(file);
  EXPECT_EQ(content.substr(0, 8), "[音乐]\r\n");
  int missing = 0;
  for (int i = 0; i < kAdded; ++i) {
    if (ini.LookUpMusicPath(AddedName(i)) != AddedPath(i)) ++missing;
  }
  EXPECT_EQ(missing, 0) << content;
  EXPECT_EQ(ini.LookUpMusicPath("fixed"), "") << content;
}

}  // namespace
}  // namespace soundboard
