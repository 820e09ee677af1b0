#pragma once
// Another copy of "the program" for tests about several copies over one
// music.ini: this test executable started again to run one disabled test,
// which finds what it is to do in environment variables, and named events
// through which the two sides tell each other where they are.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace soundboard {

// A named event, made or opened by name; closed at the end of the object.
class NamedEvent {
 public:
  explicit NamedEvent(std::string name) : name_(std::move(name)) {
    handle_ = CreateEventA(nullptr, TRUE, FALSE, name_.c_str());
  }
  ~NamedEvent() {
    if (handle_) CloseHandle(handle_);
  }
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  const std::string& name() const { return name_; }
  HANDLE handle() const { return handle_; }
  void Set() { SetEvent(handle_); }
  // True once set; false when timeoutMs pass first.
  bool WaitFor(DWORD timeoutMs) { return WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0; }

 private:
  std::string name_;
  HANDLE handle_ = nullptr;
};

// A name for a NamedEvent that no other test run uses.
inline std::string UniqueEventName(const std::string& what) {
  static unsigned counter = 0;
  return "Local\\soundboard-test-" + what + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++counter);
}

// The value of an environment variable, "" when unset.
inline std::string EnvironmentValue(const char* name) {
  char value[MAX_PATH * 2] = {};
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// This executable started again to run the one test named by test (a
// disabled one), with the given environment variables set for it alone.
class CopyProcess {
 public:
  CopyProcess(const std::string& test, const std::vector<std::pair<std::string, std::string>>& environment) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command =
        std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), value.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
      CloseHandle(started.hThread);
      process_ = started.hProcess;
    }
    for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), nullptr);
  }
  ~CopyProcess() {
    if (!process_) return;
    if (Running()) Kill();
    CloseHandle(process_);
  }
  CopyProcess(const CopyProcess&) = delete;
  CopyProcess& operator=(const CopyProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  HANDLE handle() const { return process_; }
  bool Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
  // Ends it at once and waits until it has gone.
  void Kill() {
    TerminateProcess(process_, 3);
    WaitForSingleObject(process_, 30000);
  }
  // Its exit code once it has ended within timeoutMs, or -1.
  long WaitForExit(DWORD timeoutMs) {
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
  }

 private:
  HANDLE process_ = nullptr;
};

}  // namespace soundboard
