#pragma once
// What a click does on the sound board's 49 cells, on the music panel's
// "暂停" (按钮15) and on "拉伸窗口" (按钮17): one table of {control name,
// handler} for the window to bind. No other button has a clicked handler
// here; the buttons of tab pages 2 to 5 have none at all.

#include <functional>
#include <string_view>
#include <vector>

#include "app/window_tools.h"
#include "sound/play_controls.h"

namespace soundboard {

struct ClickHandler {
  std::string_view control;
  std::function<void()> onClick;
};

// A play cell plays ProgramDirectory + "\" + its file name once, the path
// formed anew at every click; both "暂停" buttons pause. The handlers keep
// references to player and window, which must outlive them.
std::vector<ClickHandler> ClickHandlers(PlayControls& player, WindowWidthAndBand& window);

}  // namespace soundboard
