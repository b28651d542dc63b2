#pragma once
// The platform for the game, through Qt: sound cues, the screen, the program's own file,
// pop-up menus, focus, modal windows, the random source and the clock on the wall.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/qt/sound_output.h"
#include "toolkit/random_generator.h"
#include "toolkit/services.h"

namespace tk::qt {

class FrontEnd;

class QtServices : public tk::Services {
 public:
  QtServices();
  ~QtServices() override;

  // Windows, menus and focus go through the front end that shows the forms.
  void attach(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }

  void playSound(const std::string& path) override;
  // Waits for the sound module's count at most until 100 ms after the sound started.
  int waveOutputCount() override;
  // Answered by answerWaveOutputs, which the front end calls after the first frame.
  void countWaveOutputs(std::function<void(int)> done) override;
  void keepOnTop(Form& form, bool onTop) override;

  float screenWidth() override;
  float screenHeight() override;
  float twipsPerPixelX() override;
  float twipsPerPixelY() override;
  std::vector<ScreenArea> screenAreas() override;

  ProgramInfo program() override;
  std::string userConfigFolder() override;

  void popupMenu(Form& form, Menu& menu) override;
  void setFocus(Control& control) override;
  void runModal(Form& form) override;

  void randomize(double seed) override { random_.randomize(seed); }
  double rnd() override { return random_.rnd(); }
  double timeOfDay() override;

  // The sound module loads in the background (the front end starts it after the first frame).
  void startSound();
  // Where the module is, if not beside the program; set before the sound starts.
  void setSoundModule(std::string path) { soundModule_ = std::move(path); }
  // Whether a count asked for waits for its answer; answering it runs the model's `done`.
  bool waveOutputsAsked() const { return static_cast<bool>(outputsAsked_); }
  void answerWaveOutputs();

 private:
  SoundOutput& sound();

  FrontEnd* frontEnd_ = nullptr;
  tk::RandomGenerator random_;
  std::string soundModule_;
  std::unique_ptr<SoundOutput> sound_;
  std::chrono::steady_clock::time_point soundStarted_;
  int outputs_ = -1;  // counted once, on first need
  std::function<void(int)> outputsAsked_;
};

}  // namespace tk::qt
