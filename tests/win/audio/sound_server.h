#pragma once
// The sound server the tests play into, driven from outside the program as
// a Linux process drives it (pactl): under Wine the output device is a
// PulseAudio sink, and taking the sink away is a device going away.

#include <optional>
#include <string>

namespace soundboard {

// The server's default sink, a null sink of a module of its own, which a test
// takes away while a sound plays. Whatever happens in the test, the sink is
// back when this goes out of scope: with the same name and module arguments,
// and the default again, so that the tests after it find the server as they
// expect it.
class RemovableSink {
 public:
  // Finds the default sink and the module that made it. Found() is false
  // when the default sink is anything else than a null sink.
  RemovableSink();
  ~RemovableSink();
  RemovableSink(const RemovableSink&) = delete;
  RemovableSink& operator=(const RemovableSink&) = delete;

  bool Found() const { return !module_.empty(); }
  const std::string& Name() const { return name_; }

  // Unloads the sink's module; true once the server has no sink of its name.
  bool Remove();
  // Loads the module again when its sink is missing and makes the sink the
  // default; true once it is.
  bool Restore();

 private:
  std::string name_;
  std::string module_;     // the module's index while it is loaded
  std::string arguments_;  // the module's arguments, to load it again
  bool removed_ = false;
};

}  // namespace soundboard
