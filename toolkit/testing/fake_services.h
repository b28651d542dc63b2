#pragma once
// Services for headless tests: every call is recorded, every answer can be set.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/random_generator.h"
#include "toolkit/services.h"

namespace tk {

class FakeServices : public Services {
 public:
  // What was asked of the platform, in order.
  std::vector<std::string> sounds;
  std::vector<std::pair<Form*, bool>> onTop;
  std::vector<std::pair<Form*, Menu*>> popups;
  std::vector<Control*> focus;
  std::vector<Form*> modals;

  // Answers.
  int waveOutputs = 1;
  float screenW = 15360, screenH = 11520;
  float tppX = 15, tppY = 15;
  ProgramInfo info{"/tmp/zorkun50-tests", "zorkun50", "Зоркун 50", 2, 3, 0};
  std::string configFolder = "/tmp/zorkun50-tests-config";
  double clockReading = 43200.0;
  // Draws handed out first, in order; after them the real generator takes over.
  std::deque<double> scriptedDraws;
  int randomizeCalls = 0;

  void playSound(const std::string& path) override { sounds.push_back(path); }
  int waveOutputCount() override { return waveOutputs; }
  void keepOnTop(Form& f, bool top) override { onTop.emplace_back(&f, top); }
  float screenWidth() override { return screenW; }
  float screenHeight() override { return screenH; }
  float twipsPerPixelX() override { return tppX; }
  float twipsPerPixelY() override { return tppY; }
  ProgramInfo program() override { return info; }
  std::string userConfigFolder() override { return configFolder; }
  void popupMenu(Form& f, Menu& m) override { popups.emplace_back(&f, &m); }
  void setFocus(Control& c) override { focus.push_back(&c); }
  void runModal(Form& f) override { modals.push_back(&f); }
  void randomize(double seed) override {
    ++randomizeCalls;
    generator_.randomize(seed);
  }
  double rnd() override {
    if (scriptedDraws.empty()) return generator_.rnd();
    double r = scriptedDraws.front();
    scriptedDraws.pop_front();
    return r;
  }
  double timeOfDay() override { return clockReading; }

 private:
  RandomGenerator generator_;
};

}  // namespace tk
