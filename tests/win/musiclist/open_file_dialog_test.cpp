// The real open-file dialog, answered from a second thread the way a user
// would: read what it shows, type a path, press Open or Cancel.
#include "musiclist/open_file_dialog_win.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <functional>
#include <thread>

#include "../textops/temp_folder_win.h"
#include "list_box_window_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// Dialog control identifiers of the common file dialog templates.
constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileTypeCombo = 0x470;  // cmb1
constexpr int kReadOnlyBox = 0x410;    // chx1

struct Search {
  HWND owner;
  HWND found;
};

HWND FindDialogOwnedBy(HWND owner) {
  Search search{owner, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32770" && GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FileNameControl(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFileNameCombo);
  return combo ? combo : GetDlgItem(dialog, kFileNameEdit);
}

std::string WindowText(HWND window) {
  char text[MAX_PATH * 2] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// What the dialog showed when it opened.
struct Shown {
  bool opened = false;
  std::string fileName;
  std::string folder;
  std::string fileType;
  bool readOnlyBoxVisible = true;
  bool resizable = false;
};

// Runs chooser.ChooseFile() while a second thread waits for the dialog,
// records what it shows, then acts on it.
std::optional<Text> ChooseWith(OpenFileDialog& chooser, HWND owner, Shown* shown,
                               const std::function<void(HWND dialog)>& act) {
  std::thread user([&] {
    HWND dialog = nullptr;
    for (int i = 0; i < 200 && !(dialog && FileNameControl(dialog) && GetDlgItem(dialog, IDOK)); ++i) {
      Sleep(50);
      dialog = FindDialogOwnedBy(owner);
    }
    if (!dialog) return;  // the test then hangs in the dialog and times out
    Sleep(200);           // let the dialog finish its own set-up
    shown->opened = true;
    shown->fileName = WindowText(FileNameControl(dialog));
    // The dialog of GetOpenFileNameW answers in UTF-16.
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    shown->folder = TextFromWide(folder);
    shown->fileType = WindowText(GetDlgItem(dialog, kFileTypeCombo));
    HWND readOnly = GetDlgItem(dialog, kReadOnlyBox);
    shown->readOnlyBoxVisible = readOnly && IsWindowVisible(readOnly);
    shown->resizable = (GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
    act(dialog);
  });
  std::optional<Text> chosen = chooser.ChooseFile();
  user.join();
  return chosen;
}

void TypeAndOpen(HWND dialog, const std::string& path) {
  SetWindowTextW(FileNameControl(dialog), WideFromText(path).c_str());
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void Cancel(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(OpenFileDialog, ChoosesOneFileAndOffersItAgainNextTime) {
  TempFolder folder;
  const std::string song = folder / "song.mp3";
  const std::string other = folder / "運.wav";
  ASSERT_TRUE(PutFileBytes(song, "ID3"));
  ASSERT_TRUE(PutFileBytes(other, "RIFF"));
  ListBoxWindow owner;
  OpenFileDialog dialog(owner.parent());

  // The first opening: nothing chosen yet.
  Shown first;
  std::optional<Text> chosen = ChooseWith(dialog, owner.parent(), &first, [&](HWND d) { TypeAndOpen(d, song); });
  ASSERT_TRUE(first.opened);
  EXPECT_EQ(first.fileName, "");
  EXPECT_EQ(first.fileType, "MP3/WAV");
  EXPECT_FALSE(first.readOnlyBoxVisible);
  EXPECT_TRUE(first.resizable);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, song);
  EXPECT_EQ(dialog.LastPath(), song);

  // The second opening starts from the last path, shown as its folder and
  // file name; a cancel changes nothing.
  Shown second;
  chosen = ChooseWith(dialog, owner.parent(), &second, Cancel);
  ASSERT_TRUE(second.opened);
  EXPECT_EQ(second.folder, folder.path());
  EXPECT_EQ(second.fileName, "song.mp3");
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(dialog.LastPath(), song);

  // A GBK name is handed back as it is.
  Shown third;
  chosen = ChooseWith(dialog, owner.parent(), &third, [&](HWND d) { TypeAndOpen(d, other); });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, other);
  EXPECT_EQ(dialog.LastPath(), other);
}

// A name that GBK cannot write comes back as the program's texts write it
// (in escapes), whole.
TEST(OpenFileDialog, NamesBeyondGbkComeBackWhole) {
  TempFolder folder;
  const std::wstring korean = WideFromText(folder.path()) + L"\\\uAC00\xD83D\xDE00.mp3";  // 가😀.mp3
  HANDLE file = CreateFileW(korean.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ListBoxWindow owner;
  OpenFileDialog dialog(owner.parent());

  Shown shown;
  const Text path = folder.path() + "\\<U+AC00><U+1F600>.mp3";
  std::optional<Text> chosen = ChooseWith(dialog, owner.parent(), &shown, [&](HWND d) { TypeAndOpen(d, path); });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, path);
  EXPECT_EQ(WideFromText(*chosen), korean);
}

// A path is at most 259 bytes long, as on a system whose code page is 936:
// one of fewer characters but more bytes is as if nothing had been chosen.
// A character GBK lacks counts as one double-byte character there, not as
// the bytes of its escape: a Korean path as long takes as much.
TEST(OpenFileDialog, PathsLongerThanTheTextsHoldAreNotTaken) {
  TempFolder folder;
  std::string path = folder.path();
  for (int level = 0; level < 3; ++level) {
    path += "\\" + std::string(40 * 2, '\0');
    for (size_t i = path.size() - 80; i < path.size(); i += 2) path.replace(i, 2, "\xD2\xF4");  // 音
    ASSERT_TRUE(CreateDirectoryW(WideFromText(path).c_str(), nullptr));
  }
  path += "\\song.mp3";
  ASSERT_GT(path.size(), 259u);
  ASSERT_LT(WideFromText(path).size(), size_t(MAX_PATH));
  HANDLE file = CreateFileW(WideFromText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ListBoxWindow owner;
  OpenFileDialog dialog(owner.parent());

  Shown shown;
  EXPECT_EQ(ChooseWith(dialog, owner.parent(), &shown, [&](HWND d) { TypeAndOpen(d, path); }), std::nullopt);
  EXPECT_TRUE(shown.opened);
  EXPECT_EQ(dialog.LastPath(), "");

  // Forty Korean characters (320 bytes of escapes) in a path of 149 bytes of
  // code page 936 count: it is taken.
  std::string korean = folder.path() + "\\";
  for (int i = 0; i < 40; ++i) korean += "<U+AC00>";
  korean += ".mp3";
  ASSERT_GT(korean.size(), 259u);
  file = CreateFileW(WideFromText(korean).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(ChooseWith(dialog, owner.parent(), &shown, [&](HWND d) { TypeAndOpen(d, korean); }), korean);
}

}  // namespace
}  // namespace soundboard
