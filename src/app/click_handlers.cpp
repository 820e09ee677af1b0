#include "app/click_handlers.h"

#include <string>

#include "app/program_directory.h"
#include "sound/sound_catalogue.h"

namespace soundboard {
namespace {

std::function<void()> CellHandler(const SoundCell& cell, PlayControls& player, WindowWidthAndBand& window) {
  switch (cell.action) {
    case CellAction::PlayFile:
      // Nothing is kept between clicks: a file added, replaced or removed
      // beside the program counts from the next click on.
      return [&player, fileName = cell.fileName] {
        player.Play({ProgramDirectory() + "\\" + std::string(fileName)}, 1);
      };
    case CellAction::Pause:
      return [&player] { player.Pause(); };
    case CellAction::PinOnTop:
      return [&window] { PinOnTop(window); };
    case CellAction::UnpinFromTop:
      return [&window] { UnpinFromTop(window); };
  }
  return {};
}

}  // namespace

std::vector<ClickHandler> ClickHandlers(PlayControls& player, WindowWidthAndBand& window) {
  std::vector<ClickHandler> handlers;
  for (const SoundCell& cell : SoundCatalogue()) {
    handlers.push_back({cell.control, CellHandler(cell, player, window)});
  }
  handlers.push_back({"按钮15", [&player] { player.Pause(); }});  // the music panel's "暂停"
  handlers.push_back({"按钮17", [&window] { StretchWindow(window); }});
  return handlers;
}

}  // namespace soundboard
