#pragma once
// The platform for the game, through Win32: sound cues, the screen, the program's own file,
// pop-up menus, focus, modal windows, the random source and the clock on the wall.
#include <string>

#include "toolkit/random_generator.h"
#include "toolkit/services.h"

namespace tk::win32 {

class FrontEnd;

class Win32Services : public tk::Services {
 public:
  // Windows, menus and focus go through the front end that shows the forms.
  void attach(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }

  void playSound(const std::string& path) override;
  int waveOutputCount() override;
  void keepOnTop(Form& form, bool onTop) override;

  float screenWidth() override;
  float screenHeight() override;
  float twipsPerPixelX() override;
  float twipsPerPixelY() override;

  ProgramInfo program() override;
  std::string userConfigFolder() override;

  void popupMenu(Form& form, Menu& menu) override;
  void setFocus(Control& control) override;
  void runModal(Form& form) override;

  void randomize(double seed) override { random_.randomize(seed); }
  double rnd() override { return random_.rnd(); }
  double timeOfDay() override;

 private:
  unsigned dpi() const;

  FrontEnd* frontEnd_ = nullptr;
  tk::RandomGenerator random_;
  int outputs_ = -1;  // counted once, on first need
};

}  // namespace tk::win32
