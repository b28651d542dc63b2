#pragma once
// Services for headless tests: every call is recorded, every answer can be set.
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/random_generator.h"
#include "toolkit/services.h"
#include "toolkit/utf8_path.h"

namespace tk {

class FakeServices : public Services {
 public:
  // Each fake has a fresh, empty program folder of its own, removed again with it, so the
  // settings file one test leaves behind never reaches another.
  FakeServices() {
    std::mt19937_64 pick(std::random_device{}());
    do root_ = std::filesystem::temp_directory_path() / ("zorkun50-test-" + std::to_string(pick()));
    while (!std::filesystem::create_directory(root_));
    // The program's folder has Cyrillic letters in its name, as a player's may.
    const std::filesystem::path program = root_ / u8"Игры" / u8"Зоркун";
    std::filesystem::create_directories(program);
    info.folder = utf8Of(program);
    configFolder = utf8Of(root_ / "config" / "zorkun50");
  }
  ~FakeServices() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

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
  std::vector<ScreenArea> areas;  // none: the whole screen of screenW x screenH
  ProgramInfo info{"", "zorkun50", "Зоркун 50", 2, 3, 0};
  std::string configFolder;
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
  std::vector<ScreenArea> screenAreas() override { return areas.empty() ? Services::screenAreas() : areas; }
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
  std::filesystem::path root_;
  RandomGenerator generator_;
};

}  // namespace tk
