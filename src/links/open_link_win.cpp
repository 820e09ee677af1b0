#include "links/open_link_win.h"

#include <windows.h>
#include <shellapi.h>

#include "textops/wide_text_win.h"

namespace soundboard {

void OpenLink(const std::string& link) {
  // A running browser window of that title, of whatever class, owns
  // whatever the shell may show; without one the shell is asked with no owner.
  HWND owner = FindWindowW(nullptr, L"Microsoft Internet Explorer");
  ShellExecuteW(owner, L"open", WideFromText(link).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace soundboard
