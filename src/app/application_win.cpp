#include "app/application_win.h"

#include "app/click_handlers.h"
#include "app/fatal_error_win.h"
#include "app/message_loop_win.h"
#include "app/program_directory.h"
#include "app/window_tools.h"
#include "links/link_table.h"
#include "links/open_link_win.h"
#include "skin/skin_library_file.h"
#include "skin/skin_library_win.h"
#include "skin/skin_set.h"
#include "sound/system_audio_stream.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The executable's full path, however long (a folder may be nested deeper
// than MAX_PATH characters allow).
std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length < path.size() || path.size() >= 32768) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void FixProgramDirectory() {
  SetProgramDirectory(ProgramDirectoryFromModulePath(TextFromWide(ModulePath())));
  SetCurrentDirectoryW(WideFromText(ProgramDirectory()).c_str());
}

}  // namespace

Application::Application(HINSTANCE instance)
    : instance_(instance), streams_(MakeSystemAudioStreamFactory()), player_(*streams_) {}

Application::~Application() = default;

int Application::Run() {
  FixProgramDirectory();  // the Player exists from here on, with nothing playing

  if (!window_.Create(instance_)) FailFatally(kStartupWindowFailure);
  widthAndBand_.emplace(window_.Handle());
  musicList_.emplace(window_.Control(kMusicListName));
  openFileDialog_.emplace(window_.Handle());
  musicPanel_.emplace(*musicList_, *openFileDialog_, musicFile_,
                      [this](const std::string& path) { player_.Play({path}, 1); });
  BindHandlers();

  window_.RaiseCreated();
  if (IsWindow(window_.Handle())) window_.Show();
  // Once the window is up, so that its start is not slowed by them; before
  // any message, so before the user can reach the dialog or a link.
  ole_.emplace();
  streams_->Prepare();
  RunMessageLoop(window_.Handle());

  // The skinning library goes first, then the sound that is playing stops.
  UnloadSkinLibrary();
  player_.Stop();
  return 0;
}

void Application::BindHandlers() {
  window_.OnCreated([this] { OnMainWindowCreated(); });
  window_.Bind("按钮14", ControlEvent::Clicked, [this] { musicPanel_->OnAddClicked(); });
  window_.Bind(kMusicListName, ControlEvent::DoubleClicked, [this] { musicPanel_->OnListDoubleClicked(); });
  window_.Bind("按钮16", ControlEvent::Clicked, [this] { musicPanel_->OnDeleteClicked(); });
  for (ClickHandler& handler : ClickHandlers(player_, *widthAndBand_)) {
    window_.Bind(std::string(handler.control), ControlEvent::Clicked, std::move(handler.onClick));
  }
  for (const VendorLink& link : VendorLinks()) {
    const ControlEvent event = link.event == LinkEvent::LeftButtonPressed ? ControlEvent::LeftButtonPressed
                                                                          : ControlEvent::LeftButtonReleased;
    window_.Bind(std::string(link.control), event, [target = std::string(link.link)] { OpenLink(target); });
  }
}

// Runs once, while the window is still hidden: narrowed first, so its left
// and top edges stay where the 722-wide window was centred.
void Application::OnMainWindowCreated() {
  widthAndBand_->SetWindowWidth(StartWidth);
  if (!ApplySkin(ProgramDirectory(), kStartupSkin)) FailFatally(kSkinLibraryFailure);
  musicFile_.LoadMusicList(*musicList_);
}

}  // namespace soundboard
