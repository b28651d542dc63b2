#pragma once
// The entry point of the sound module (zorkun50-sound.so), which the program opens at run time:
// the program itself neither links the audio library nor pays for loading it before its first
// frame. Every call may wait on the sound server, so the program makes them all on one thread of
// its own; only the module's audio callback runs elsewhere.
#include <cstdint>

constexpr int kSoundModuleVersion = 2;

struct SoundModule {
  int version;  // kSoundModuleVersion
  // Finds the audio library's way to a sound server or a sound card and returns the number of
  // output devices there, 0 when there is none (a stand-in output such as "dummy" is none). The
  // library is stopped again before it returns: nothing of it runs until a stream is opened.
  int (*start)();
  // Starts the audio library the way `start` found and opens the one output stream for the cues;
  // returns whether it is open.
  bool (*open)();
  // Makes the file the cue the stream plays next, cutting off the one sounding. The file is
  // decoded the first time it is asked for; a missing or unreadable one is silent. A cue asked
  // for at `askedAtNs` (steady clock) that cannot start soon after is dropped. Returns how long
  // the cue sounds, in nanoseconds (0 when nothing sounds).
  std::int64_t (*play)(const char* path, std::int64_t askedAtNs);
  // Closes the stream and stops the audio library, keeping the decoded cues for the next `open`.
  void (*close)();
  // Closes the stream and ends the audio library for good.
  void (*stop)();
};

// The one symbol the module exports.
extern "C" const SoundModule* zorkun_sound_module();
using SoundModuleEntry = const SoundModule* (*)();
