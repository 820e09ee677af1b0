// Plays a file for a given time, then stops: the process whose CPU time the
// driver reads while the sound plays. Through the program's Player, or with
// --playsound through the system's PlaySoundA (a WAV file), the playback that
// Windows itself offers, as a floor for what any program pays to sound.
// Usage: bench_play_for [--playsound] FILE SECONDS

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "sound/player.h"
#include "sound/system_audio_stream.h"

int main(int argc, char** argv) {
  using namespace soundboard;
  const bool playSound = argc == 4 && std::strcmp(argv[1], "--playsound") == 0;
  if (argc != 3 && !playSound) {
    std::fprintf(stderr, "usage: bench_play_for [--playsound] FILE SECONDS\n");
    return 2;
  }
  const char* file = argv[argc - 2];
  const DWORD milliseconds = DWORD(std::atof(argv[argc - 1]) * 1000);
  if (playSound) {
    if (!PlaySoundA(file, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) return 1;
    Sleep(milliseconds);
    PlaySoundA(nullptr, nullptr, 0);
    return 0;
  }
  std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
  Player player(*streams);
  player.Play({file}, 1);
  Sleep(milliseconds);
  player.Stop();
  return 0;
}
