#include "links/open_link_win.h"

#include <windows.h>
#include <shellapi.h>

namespace soundboard {

void OpenLink(const std::string& link) {
  // A running browser window of that title, of whatever class, owns
  // whatever the shell may show; without one the shell is asked with no owner.
  HWND owner = FindWindowA(nullptr, "Microsoft Internet Explorer");
  ShellExecuteA(owner, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace soundboard
