#pragma once
// The cues' way out: the sound module loaded, started and opened on a thread of our own, the
// only one that ever talks to the sound server, so a server that stalls never holds up the game.
// The stream is open only while cues sound and a few seconds after.
#include <chrono>
#include <memory>
#include <string>

namespace tk::qt {

class SoundOutput {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SoundOutput(std::string modulePath);
  // Waits a moment for the thread to close the stream; one stuck on a stalled server is left
  // behind to end with the program.
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Starts the sound thread, which loads the module and counts the devices; returns at once.
  void start();
  bool started() const { return started_; }
  // The number of output devices, once the module has counted them; not counted by `deadline`,
  // the server is taken to be there (it may only be slow to answer).
  int outputs(Clock::time_point deadline);
  // Hands the cue to the sound thread, which opens the stream if it is closed, and returns.
  // Before the start, or with no device, nothing sounds.
  void play(const std::string& path);

 private:
  struct Shared;  // outlives this object while a stuck thread holds it
  static void serve(const std::shared_ptr<Shared>& shared, const std::string& modulePath);

  std::string modulePath_;
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
};

}  // namespace tk::qt
