// Plays cue files through the game's own sound service on a schedule read from standard input,
// then ends. Each line is "MS FILE" (play FILE MS milliseconds after the start) or "MS end".
// Prints the wave output count first and exits with 3, playing nothing, when it is 0.
//   play_cues SOUND_MODULE < SCHEDULE
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "toolkit/qt/qt_services.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: play_cues SOUND_MODULE < SCHEDULE\n");
    return 2;
  }
  tk::qt::QtServices services;
  services.setSoundModule(argv[1]);
  services.startSound();
  const int outputs = services.waveOutputCount();
  std::printf("outputs %d\n", outputs);
  std::fflush(stdout);
  if (outputs == 0) return 3;
  const auto start = std::chrono::steady_clock::now();
  long ms = 0;
  std::string what;
  while (std::cin >> ms && std::getline(std::cin >> std::ws, what)) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
    if (what == "end") break;
    services.playSound(what);
  }
  return 0;
}
