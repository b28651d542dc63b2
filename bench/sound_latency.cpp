// How long a cue takes from the play call to the sound server: clicks played through the game's
// sound service while the sink's monitor is read back as it comes (pacat, 1 ms fragments). The
// time from each call to its click's first sample read back is an upper bound: it holds the
// wait for the stream's next buffer, the server's own buffer and the way back from the monitor.
// The clicks come a few hundred milliseconds apart on the open stream, then each after a quiet
// spell long enough for the stream to have closed (the first click of all opens it too): those
// are given apart, with the stream's opening in them.
//   zorkun_sound_latency SOUND_MODULE MONITOR_SOURCE FOLDER [CLICKS] [REOPENING_CLICKS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "toolkit/qt/qt_services.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;

void put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A click with no lead-in: 5 ms of a loud square wave, then 50 ms of silence.
void writeClick(const std::string& path) {
  std::vector<std::int16_t> samples(kRate * 55 / 1000, 0);
  for (int i = 0; i < kRate * 5 / 1000; ++i) samples[static_cast<std::size_t>(i)] = (i / 24) % 2 ? 20000 : -20000;
  std::ofstream out(path, std::ios::binary);
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
}

struct Call {
  Clock::time_point at;
  bool reopens;  // the stream had closed
};

// From each call to the first onset after it (and before the next call).
void report(const char* what, const std::vector<Call>& calls, const std::vector<Clock::time_point>& onsets,
            bool reopens) {
  std::vector<double> ms;
  std::size_t asked = 0, next = 0;
  for (std::size_t c = 0; c < calls.size(); ++c) {
    while (next < onsets.size() && onsets[next] < calls[c].at) ++next;
    if (calls[c].reopens != reopens) continue;
    ++asked;
    const Clock::time_point limit =
        c + 1 < calls.size() ? calls[c + 1].at : calls[c].at + std::chrono::milliseconds(300);
    if (next < onsets.size() && onsets[next] < limit)
      ms.push_back(std::chrono::duration<double, std::milli>(onsets[next] - calls[c].at).count());
  }
  if (ms.empty()) {
    std::printf("%s: no click came back of %zu\n", what, asked);
    return;
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(std::lround(q * static_cast<double>(ms.size() - 1)))]; };
  std::printf("%s, %zu of %zu clicks: median %.1f ms, 90th percentile %.1f ms, min %.1f ms, max %.1f ms\n", what,
              ms.size(), asked, at(0.5), at(0.9), ms.front(), ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zorkun_sound_latency SOUND_MODULE MONITOR_SOURCE FOLDER [CLICKS]\n");
    return 2;
  }
  const std::string click = std::string(argv[3]) + "/click.wav";
  const int clicks = argc > 4 ? std::atoi(argv[4]) : 50;
  const int reopening = argc > 5 ? std::atoi(argv[5]) : 8;
  writeClick(click);

  // The monitor read back: the moment each loud onset arrives, less the samples after it in its read.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 1;
  const std::string device = std::string("--device=") + argv[2];
  const pid_t pacat = fork();
  if (pacat == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execlp("pacat", "pacat", "--record", "--raw", device.c_str(), "--rate=48000", "--channels=1", "--format=s16le",
           "--latency-msec=1", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  FILE* monitor = fdopen(pipeEnds[0], "r");
  if (pacat < 0 || !monitor) return 1;
  std::mutex lock;
  std::vector<Clock::time_point> onsets;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::int16_t chunk[48];
    long quiet = kRate;  // samples since the last loud one
    while (!stop) {
      const std::size_t n = std::fread(chunk, 2, 48, monitor);
      if (n == 0) break;
      const Clock::time_point arrived = Clock::now();
      for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(chunk[i]) > 10000) {
          if (quiet > kRate / 20) {
            const auto after = std::chrono::microseconds((static_cast<long>(n - i) * 1000000) / kRate);
            std::lock_guard hold(lock);
            onsets.push_back(arrived - after);
          }
          quiet = 0;
        } else {
          ++quiet;
        }
      }
    }
  });

  tk::qt::QtServices services;
  services.setSoundModule(argv[1]);
  services.startSound();
  if (services.waveOutputCount() == 0) {
    std::fprintf(stderr, "no wave output device\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the devices counted, the monitor flowing
  std::mt19937 random(7);
  std::vector<Call> calls;
  for (int i = 0; i < clicks + reopening; ++i) {
    const bool reopens = i == 0 || i >= clicks;
    // Past the sound service's quiet spell (2.5 s after a cue has sounded out).
    if (reopens && i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(3000 + random() % 200));
    calls.push_back({Clock::now(), reopens});
    services.playSound(click);
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  stop = true;
  kill(pacat, SIGINT);
  reader.join();
  std::fclose(monitor);
  waitpid(pacat, nullptr, 0);

  if (onsets.empty()) {
    std::printf("no click came back from %s\n", argv[2]);
    return 1;
  }
  report("play call to the sink (read back from its monitor), the stream open", calls, onsets, false);
  report("the same, the stream opened by the call", calls, onsets, true);
  return 0;
}
