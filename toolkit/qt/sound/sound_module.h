#pragma once
// The entry point of the sound module (zorkun50-sound.so), which the program opens at run time:
// the program itself neither links the audio library nor pays for loading it before its first
// frame. Every call may wait on the sound server, so the program makes them all on one thread of
// its own; only the module's audio callback runs elsewhere.
#include <cstdint>

constexpr int kSoundModuleVersion = 1;

struct SoundModule {
  int version;  // kSoundModuleVersion
  // Starts the audio library on a sound server or a sound card; returns the number of output
  // devices found, 0 when there is none (a stand-in output such as "dummy" is none).
  int (*start)();
  // Opens the one output stream for the cues and starts it; returns whether it is open.
  bool (*open)();
  // Makes the file the cue the stream plays next, cutting off the one sounding. The file is
  // decoded the first time it is asked for; a missing or unreadable one is silent. A cue asked
  // for at `askedAtNs` (steady clock) that cannot start soon after is dropped.
  void (*play)(const char* path, std::int64_t askedAtNs);
  // Closes the stream and stops the audio library.
  void (*stop)();
};

// The one symbol the module exports.
extern "C" const SoundModule* zorkun_sound_module();
using SoundModuleEntry = const SoundModule* (*)();
