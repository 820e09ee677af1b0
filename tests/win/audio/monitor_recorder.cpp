#include "monitor_recorder.h"

#include <windows.h>

#include <vector>

#include "linux_side.h"

namespace soundboard {
namespace {

constexpr DWORD kStartTimeoutMs = 10000;

HANDLE OpenedOrNull(HANDLE file) { return file == INVALID_HANDLE_VALUE ? nullptr : file; }

// The recorder ends within a twentieth of a second of the guard file going
// away: when the test closes it, and when the test dies, because the file is
// deleted on close and Wine closes a dead process's handles. Should parec
// stop while the guard is there (its source goes when the sink it monitors
// does), a new one goes on appending to the recording.
std::string RecorderScript(const std::string& recording, const std::string& guard) {
  return "while [ -e '" + guard + "' ]; do"
         " parec --raw --format=s16le --rate=" + std::to_string(kRecordRate) +
         " --channels=2 --latency-msec=2 -d @DEFAULT_MONITOR@ >>'" + recording + "' & p=$!;"
         " while [ -e '" + guard + "' ] && kill -0 $p 2>/dev/null; do sleep 0.05; done;"
         " kill $p 2>/dev/null; wait $p 2>/dev/null; done";
}

}  // namespace

MonitorRecorder::MonitorRecorder() {
  std::string windowsFolder, linuxFolder;
  if (!ProgramFolder(windowsFolder, linuxFolder)) return;
  const std::string name = "monitor-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64());
  windowsPath_ = windowsFolder + name + ".raw";
  const std::string guardPath = windowsFolder + name + ".guard";
  guard_ = OpenedOrNull(CreateFileA(guardPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  recording_ = OpenedOrNull(CreateFileA(windowsPath_.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!guard_ || !recording_) return;

  if (!StartLinuxCommand(RecorderScript(linuxFolder + name + ".raw", linuxFolder + name + ".guard"))) return;

  const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  while (FramesSoFar() == 0 && GetTickCount64() < deadline) Sleep(5);
  started_ = FramesSoFar() > 0;
}

MonitorRecorder::~MonitorRecorder() {
  if (guard_) CloseHandle(guard_);
  if (recording_) {
    CloseHandle(recording_);
    DeleteFileA(windowsPath_.c_str());
  }
}

size_t MonitorRecorder::FramesSoFar() const {
  LARGE_INTEGER size{};
  if (!recording_ || !GetFileSizeEx(recording_, &size)) return 0;
  return size_t(size.QuadPart) / kRecordBytesPerFrame;
}

RecordedSound MonitorRecorder::Since(size_t mark) const {
  const size_t end = FramesSoFar();
  std::vector<int16_t> samples;
  if (end <= mark) return RecordedSound(std::move(samples));
  samples.resize((end - mark) * 2);
  LARGE_INTEGER at{};
  at.QuadPart = LONGLONG(mark * kRecordBytesPerFrame);
  DWORD read = 0;
  if (!SetFilePointerEx(recording_, at, nullptr, FILE_BEGIN) ||
      !ReadFile(recording_, samples.data(), DWORD(samples.size() * sizeof(int16_t)), &read, nullptr)) {
    read = 0;
  }
  samples.resize(read / kRecordBytesPerFrame * 2);
  return RecordedSound(std::move(samples));
}

MonitorRecorder& SharedRecorder() {
  static MonitorRecorder recorder;
  return recorder;
}

}  // namespace soundboard
