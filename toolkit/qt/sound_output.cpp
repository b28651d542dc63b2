#include "toolkit/qt/sound_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "toolkit/qt/sound/sound_module.h"

namespace tk::qt {

namespace {
// The stream closes once the cues have been quiet this long (a pause, the menu, the leaderboard),
// so the idle game and the sound server use no processor time; the next cue opens it again.
constexpr auto kQuietSpell = std::chrono::milliseconds(2500);
}  // namespace

struct SoundOutput::Shared {
  std::mutex lock;
  std::condition_variable changed;
  int outputs = -1;  // not counted yet
  bool asked = false;
  std::string path;
  Clock::time_point askedAt;
  bool quit = false;
  bool done = false;
  std::thread thread;
  std::FILE* log = nullptr;
};

// What the sound thread does for its whole life. Loading the module brings the audio library and
// its own libraries in; starting and opening it may wait on the sound server for half a minute.
void SoundOutput::serve(const std::shared_ptr<Shared>& shared, const std::string& modulePath) {
  auto& s = *shared;
  const SoundModule* module = nullptr;
  if (void* library = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL))
    if (auto entry = reinterpret_cast<SoundModuleEntry>(dlsym(library, "zorkun_sound_module")))
      if (const SoundModule* m = entry(); m && m->version == kSoundModuleVersion) module = m;
  const int outputs = module ? module->start() : 0;
  {
    std::lock_guard hold(s.lock);
    s.outputs = outputs;
  }
  s.changed.notify_all();

  bool open = false;
  Clock::time_point quietFrom;  // while open: when the last cue has sounded out
  std::unique_lock hold(s.lock);
  for (;;) {
    const auto asked = [&] { return s.quit || s.asked; };
    if (!open)
      s.changed.wait(hold, asked);
    else if (!s.changed.wait_until(hold, quietFrom + kQuietSpell, asked)) {
      hold.unlock();
      module->close();
      open = false;
      hold.lock();
      continue;
    }
    if (s.quit) break;
    const std::string path = std::move(s.path);
    const auto askedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(s.askedAt.time_since_epoch()).count();
    s.asked = false;
    hold.unlock();
    if (outputs > 0 && (open || (open = module->open()))) {
      const std::int64_t sounds = module->play(path.c_str(), askedAt);
      quietFrom = std::max(quietFrom, Clock::now() + std::chrono::nanoseconds(sounds));
    }
    hold.lock();
  }
  hold.unlock();
  if (module) module->stop();
  hold.lock();
  s.done = true;
  s.changed.notify_all();
}

SoundOutput::SoundOutput(std::string modulePath)
    : modulePath_(std::move(modulePath)), shared_(std::make_shared<Shared>()) {
  // For the tests that listen to the game: every cue asked for, with the moment it was asked (in
  // milliseconds of the wall clock, as other tools give it).
  if (const char* log = std::getenv("ZORKUN50_SOUND_LOG"); log && *log) shared_->log = std::fopen(log, "w");
}

SoundOutput::~SoundOutput() {
  Shared& s = *shared_;
  if (started_) {
    std::unique_lock hold(s.lock);
    s.quit = true;
    s.changed.notify_all();
    const bool done = s.changed.wait_for(hold, std::chrono::milliseconds(500), [&] { return s.done; });
    hold.unlock();
    if (done)
      s.thread.join();
    else
      s.thread.detach();
  }
  if (s.log) std::fclose(s.log);
  s.log = nullptr;
}

void SoundOutput::start() {
  if (started_) return;
  started_ = true;
  shared_->thread = std::thread(serve, shared_, modulePath_);
}

int SoundOutput::outputs(Clock::time_point deadline) {
  start();
  Shared& s = *shared_;
  std::unique_lock hold(s.lock);
  s.changed.wait_until(hold, deadline, [&] { return s.outputs >= 0; });
  return s.outputs >= 0 ? s.outputs : 1;
}

void SoundOutput::play(const std::string& path) {
  Shared& s = *shared_;
  const Clock::time_point at = Clock::now();
  if (s.log) {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(s.log, "%.3f %s\n", std::chrono::duration<double, std::milli>(wall).count(), path.c_str());
    std::fflush(s.log);
  }
  if (!started_) return;
  {
    std::lock_guard hold(s.lock);
    s.path = path;
    s.askedAt = at;
    s.asked = true;
  }
  s.changed.notify_one();
}

}  // namespace tk::qt
