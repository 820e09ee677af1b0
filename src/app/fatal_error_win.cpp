/*
 * Shows the message in a stop-icon box titled with the product name and brought to the foreground,
 * then ends the process with exit code UINT(-1).
 */
#include "app/fatal_error_win.h"

#include <windows.h>

#include "app/product.h"
#include "textops/wide_text_win.h"

namespace soundboard {

void FailFatally(const char* message) {
  MessageBoxW(nullptr, WideFromText(message).c_str(), WideFromText(kProductName).c_str(),
              MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace soundboard
