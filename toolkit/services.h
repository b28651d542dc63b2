#pragma once
// What a form needs from the platform, behind one interface: the program uses the Qt
// implementation, tests a fake that records every call.
#include <functional>
#include <string>
#include <vector>

namespace tk {

class Form;
class Menu;
class Control;

// A part of the desktop, in twips, in the desktop's own coordinates.
struct ScreenArea {
  float left = 0, top = 0, width = 0, height = 0;
};

struct ProgramInfo {
  std::string folder;    // the folder of the program's own file, without a trailing separator
  std::string fileName;  // the program file's name without its extension, as it is spelt
  std::string title;
  int major = 0, minor = 0, revision = 0;
};

class Services {
 public:
  virtual ~Services() = default;

  // Plays a wave file asynchronously: a new cue cuts off the one still playing, a missing or
  // unreadable file is silent.
  virtual void playSound(const std::string& path) = 0;
  virtual int waveOutputCount() = 0;
  // Hands the count of wave output devices to `done`: here at once; a platform whose sound
  // starts after the window's first frame hands it over then, before any input is handled.
  virtual void countWaveOutputs(std::function<void(int)> done) { done(waveOutputCount()); }
  // Keeps the window above all ordinary windows, or returns it among them.
  virtual void keepOnTop(Form& form, bool onTop) = 0;

  // The whole screen, in twips, and the twips in one logical pixel.
  virtual float screenWidth() = 0;
  virtual float screenHeight() = 0;
  virtual float twipsPerPixelX() = 0;
  virtual float twipsPerPixelY() = 0;
  // The part of each screen that windows may take (without the panels and docks on it), the
  // primary screen first. Where a platform knows no more, the whole primary screen.
  virtual std::vector<ScreenArea> screenAreas() { return {{0, 0, screenWidth(), screenHeight()}}; }

  virtual ProgramInfo program() = 0;
  // Where per-user settings go when the program's folder cannot be written.
  virtual std::string userConfigFolder() = 0;

  // Pops up `menu`'s items at the mouse pointer; the chosen item's Click runs later, as its own event.
  virtual void popupMenu(Form& form, Menu& menu) = 0;
  virtual void setFocus(Control& control) = 0;
  // Shows `form` modally: returns once the form has been unloaded (at once in tests).
  virtual void runModal(Form& form) = 0;

  // Reseeds the random generator from `seed` without restarting its sequence.
  virtual void randomize(double seed) = 0;
  // A uniform number in [0, 1).
  virtual double rnd() = 0;
  // Seconds since midnight.
  virtual double timeOfDay() = 0;
};

}  // namespace tk
