#pragma once
// Starts a Linux shell command from a test running under Wine.

#include <string>

namespace soundboard {

// Runs command with /bin/sh in the background; false when it cannot start.
// Nothing tells when it ends: the caller waits for what it does.
bool StartLinuxCommand(const std::string& command);

}  // namespace soundboard
