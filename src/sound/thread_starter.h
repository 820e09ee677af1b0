#pragma once
// How the Player starts the worker thread of its playbacks.

#include <functional>
#include <thread>

namespace soundboard {

// Starts a thread that runs body: std::thread's own way (StartStdThread), or
// in tests one that fails as a system out of threads does. Throws
// std::system_error when no thread can be started.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

inline std::thread StartStdThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace soundboard
