#include "linux_side.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace soundboard {

std::string LinuxPath(const std::string& windowsPath) {
  if (windowsPath.size() < 3 || (windowsPath[0] != 'Z' && windowsPath[0] != 'z') || windowsPath[1] != ':') {
    return {};
  }
  std::string path = windowsPath.substr(2);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool ProgramFolder(std::string& windows, std::string& linuxPath) {
  char module[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  windows.assign(module, length);
  windows.resize(windows.find_last_of('\\') + 1);
  linuxPath = LinuxPath(windows);
  return !linuxPath.empty();
}

bool StartLinuxCommand(const std::string& command) {
  // Wine starts a Linux program when asked to start one by its Linux path.
  std::string line = "/bin/sh -c \"" + command + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The process and thread "handles" Wine returns for a Linux program are
  // left over from an earlier call, not handles of the new process: closing
  // them closed handles this program still used (the recording's, once).
  // There is nothing to close, nor to wait on.
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

std::optional<std::string> RunOnLinux(const std::string& script, int timeoutMs) {
  static std::atomic<int> runs{0};
  std::string windowsFolder, linuxFolder;
  if (!ProgramFolder(windowsFolder, linuxFolder)) return std::nullopt;
  const std::string name = "linux-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  const std::string done = windowsFolder + name + ".out";
  const std::string partial = windowsFolder + name + ".part";
  // The file appears under its final name only once the script has ended.
  if (!StartLinuxCommand("(" + script + ") >'" + linuxFolder + name + ".part' 2>&1; mv '" + linuxFolder + name +
                         ".part' '" + linuxFolder + name + ".out'")) {
    return std::nullopt;
  }
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMs);
  while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() > deadline) {
      DeleteFileA(partial.c_str());
      return std::nullopt;
    }
    Sleep(20);
  }
  std::string printed;
  {
    std::ifstream file(done, std::ios::binary);
    printed.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  DeleteFileA(done.c_str());
  return printed;
}

}  // namespace soundboard
