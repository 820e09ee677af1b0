#pragma once
// What a test running under Wine needs to reach the Linux side beside it: the
// Linux names of its files (Wine shows the Linux root as drive Z:) and Linux
// commands.

#include <optional>
#include <string>

namespace soundboard {

// The Linux name of a path on drive Z:; empty for another drive.
std::string LinuxPath(const std::string& windowsPath);

// The folder of this program, with a trailing separator, as Windows and as
// Linux name it; false when it lies on another drive than Z:.
bool ProgramFolder(std::string& windows, std::string& linuxPath);

// Runs command with /bin/sh in the background; false when it cannot start.
// Nothing tells when it ends: the caller waits for what it does.
bool StartLinuxCommand(const std::string& command);

// Runs script with /bin/sh and returns what it printed (standard output and
// error), or nullopt when it could not be started or did not finish within
// timeoutMs. The script is handed over in double quotes: it must hold neither
// a double quote nor a backslash.
std::optional<std::string> RunOnLinux(const std::string& script, int timeoutMs = 20000);

}  // namespace soundboard
