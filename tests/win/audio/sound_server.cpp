/*
 * Drives the sound server from the Linux side by handing shell scripts to RunOnLinux and parsing
 * what pactl prints. The constructor describes the server once: ParseDescription takes the default
 * sink's name from the first line and looks for the module-null-sink line whose arguments name
 * that sink, keeping its index and arguments. Remove unloads that module by index. Restore reloads
 * it from the saved arguments only when the sink is missing, makes it the default, and describes
 * the server again to learn the module's new index. The destructor calls Restore only while
 * removed_ is set.
 */
#include "sound_server.h"

#include <sstream>
#include <vector>

#include "linux_side.h"

namespace soundboard {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Prints the default sink's name on the first line, then the loaded modules
// ("index<TAB>name<TAB>arguments").
const char kDescribeScript[] = "pactl get-default-sink; pactl list short modules";

struct SinkModule {
  std::string name, module, arguments;
};

// The default sink and the null sink module that made it, from what
// kDescribeScript printed; an empty module when there is none.
SinkModule ParseDescription(const std::string& printed) {
  const std::vector<std::string> lines = Lines(printed);
  SinkModule sink;
  // Empty output or a blank first line leaves every field empty, so Found() is false.
  if (lines.empty() || lines[0].empty()) return sink;
  sink.name = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], '\t');
    // A line such as "12<TAB>module-null-sink<TAB>sink_name=out rate=48000" gives the module "12"
    // for the sink "out".
    if (fields.size() < 3 || fields[1] != "module-null-sink") continue;
    for (const std::string& argument : Split(fields[2], ' ')) {
      // The whole argument must match, so "sink_name=outer" does not count as the sink "out".
      if (argument == "sink_name=" + sink.name) {
        sink.module = fields[0];
        sink.arguments = fields[2];
        return sink;
      }
    }
  }
  return sink;
}

// The script's quoted form of a name or of module arguments.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

RemovableSink::RemovableSink() {
  const std::optional<std::string> printed = RunOnLinux(kDescribeScript);
  if (!printed) return;
  const SinkModule sink = ParseDescription(*printed);
  name_ = sink.name;
  module_ = sink.module;
  arguments_ = sink.arguments;
}

RemovableSink::~RemovableSink() {
  if (removed_) Restore();
}

bool RemovableSink::Remove() {
  if (!Found()) return false;
  // Set before the unload runs, so the destructor restores the sink even when the command or the
  // check below fails.
  removed_ = true;
  const std::optional<std::string> printed =
      RunOnLinux("pactl unload-module " + module_ + "; pactl list short sinks | cut -f2");
  if (!printed) return false;
  for (const std::string& sink : Lines(*printed)) {
    if (sink == name_) return false;
  }
  return true;
}

bool RemovableSink::Restore() {
  // Without saved arguments there is nothing to load the module from, so no script is run.
  if (name_.empty() || arguments_.empty()) return false;
  const std::optional<std::string> printed =
      RunOnLinux("pactl list short sinks | cut -f2 | grep -qx " + Quoted(name_) +
                 " || pactl load-module module-null-sink " + arguments_ + " >/dev/null;"
                 " pactl set-default-sink " + Quoted(name_) + "; " + kDescribeScript);
  if (!printed) return false;
  const SinkModule sink = ParseDescription(*printed);
  if (sink.name != name_ || sink.module.empty()) return false;
  // A reloaded module gets a new index; keeping it lets a later Remove unload the right one.
  module_ = sink.module;
  removed_ = false;
  return true;
}

}  // namespace soundboard
