#include "linux_command.h"

#include <windows.h>

namespace soundboard {

bool StartLinuxCommand(const std::string& command) {
  // Wine starts a Linux program when asked to start one by its Linux path.
  std::string line = "/bin/sh -c \"" + command + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The process and thread "handles" Wine returns for a Linux program are
  // left over from an earlier call, not handles of the new process: closing
  // them closed handles this program still used (the recording's, once).
  // There is nothing to close.
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

}  // namespace soundboard
