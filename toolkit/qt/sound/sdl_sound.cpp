// The sound module: the cues through SDL2's audio, one output stream of about 10 ms, the cue
// files decoded into memory once, and a new cue taking the place of the sounding one inside the
// audio callback, so the old one stops at the very sample where the new one begins. SDL's audio
// runs only while the stream is open: its threads (the stream's, and the device watcher's that
// wakes ten times a second on ALSA) would otherwise keep the idle game and the server busy.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/qt/sound/sound_module.h"

namespace {

// A cue asked for longer ago than this belongs to a moment that has passed (the server stalled):
// it is dropped rather than heard late.
constexpr std::int64_t kLateNs = 200'000'000;

struct Cue {
  std::vector<Uint8> samples;  // in the stream's format
};

struct Stream {
  std::string driver;  // the one that found the devices; empty when there is none
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};
  std::map<std::string, std::unique_ptr<Cue>> cues;  // the module's thread only

  std::mutex handOff;  // between the module's thread and the callback, held for a moment
  const Cue* next = nullptr;
  std::int64_t nextAskedAt = 0;

  const Cue* sounding = nullptr;  // the callback's own
  std::size_t at = 0;
};

// Never destroyed: a stream left open on a stalled server at exit still has its callback.
Stream& stream = *new Stream;

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::size_t frameBytes(const SDL_AudioSpec& audio) { return SDL_AUDIO_BITSIZE(audio.format) / 8u * audio.channels; }

void mix(void*, Uint8* out, int length) {
  Stream& s = stream;
  {
    std::lock_guard lock(s.handOff);
    if (s.next) {
      if (now() - s.nextAskedAt <= kLateNs) {
        s.sounding = s.next;
        s.at = 0;
      }
      s.next = nullptr;
    }
  }
  std::size_t n = 0;
  if (s.sounding) {
    n = std::min(static_cast<std::size_t>(length), s.sounding->samples.size() - s.at);
    std::memcpy(out, s.sounding->samples.data() + s.at, n);
    s.at += n;
    if (s.at == s.sounding->samples.size()) s.sounding = nullptr;
  }
  std::memset(out + n, s.obtained.silence, static_cast<std::size_t>(length) - n);
}

void quiet(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its configuration errors to standard error; none of them is
// the player's concern. SDL opens the same library, so the quiet handler stays in force.
void quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quiet);
}

int start() {
  quietAlsa();
  // A sound server first, else a card through ALSA (a PipeWire desktop answers as PulseAudio
  // too); never a stand-in that plays nowhere. The game keeps its own signal handling.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,alsa");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Зоркун 50");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  const char* driver = SDL_GetCurrentAudioDriver();
  int devices = 0;
  if (driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0) {
    devices = SDL_GetNumAudioDevices(0);
    if (devices < 0) devices = 1;  // a driver that cannot list its devices still has a default one
    if (devices > 0) stream.driver = driver;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return devices;
}

bool open() {
  if (stream.device != 0) return true;
  if (stream.driver.empty()) return false;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, stream.driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // 10.7 ms
  want.callback = mix;
  // No changes allowed: the stream's format stays the one the kept cues were decoded to.
  stream.device = SDL_OpenAudioDevice(nullptr, 0, &want, &stream.obtained, 0);
  if (stream.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(stream.device, 0);
  return true;
}

// The file in the stream's format, or null when it cannot be read.
std::unique_ptr<Cue> decode(const char* path) {
  SDL_AudioSpec file{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path, &file, &data, &length)) return nullptr;
  SDL_AudioCVT cvt{};
  const SDL_AudioSpec& out = stream.obtained;
  if (SDL_BuildAudioCVT(&cvt, file.format, file.channels, file.freq, out.format, out.channels, out.freq) < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  auto cue = std::make_unique<Cue>();
  cue->samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(cue->samples.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = cue->samples.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  cue->samples.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length);
  // Whole frames only, so a cue never ends inside one.
  const std::size_t frame = frameBytes(out);
  cue->samples.resize(cue->samples.size() / frame * frame);
  return cue;
}

std::int64_t play(const char* path, std::int64_t askedAtNs) {
  if (stream.device == 0 || now() - askedAtNs > kLateNs) return 0;
  auto& cue = stream.cues[path];
  if (!cue) cue = decode(path);
  if (!cue) {
    stream.cues.erase(path);  // tried again next time: the player may put the file back
    return 0;
  }
  {
    std::lock_guard lock(stream.handOff);
    stream.next = cue.get();
    stream.nextAskedAt = askedAtNs;
  }
  return static_cast<std::int64_t>(cue->samples.size() / frameBytes(stream.obtained)) * 1'000'000'000 /
         stream.obtained.freq;
}

void close() {
  if (stream.device == 0) return;
  SDL_CloseAudioDevice(stream.device);  // the callback has run for the last time
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  stream.device = 0;
  stream.sounding = stream.next = nullptr;
}

void stop() {
  close();
  stream.cues.clear();
  SDL_Quit();  // the module is SDL's only user: its hints go too
}

const SoundModule module{kSoundModuleVersion, start, open, play, close, stop};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SoundModule* zorkun_sound_module() { return &module; }
