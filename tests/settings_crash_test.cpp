// A program killed while it saves: the settings file is always the old one or the new one,
// whole. A child saves over and over, alternating two tables; it is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "tests/form1_fixture.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(MainWindow, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  const std::string file = services.info.folder + "/ZORKUN50.INI";
  // The two contents the child writes in turn, each as the game writes it.
  std::string contents[2];
  for (int k = 0; k < 2; ++k) {
    state().CurName = k == 0 ? "Первый" : "Второй игрок с длинным именем";
    for (int i = 1; i <= 10; ++i) state().LiderRat[i] = static_cast<std::int16_t>(k * 1000 + 100 - i);
    form->SaveSettings();
    contents[k] = readFile(file);
  }
  ASSERT_NE(contents[0], contents[1]);

  std::mt19937 rng(7);
  int killedMidway = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int k = 0;; k ^= 1) {
        state().CurName = k == 0 ? "Первый" : "Второй игрок с длинным именем";
        for (int i = 1; i <= 10; ++i) state().LiderRat[i] = static_cast<std::int16_t>(k * 1000 + 100 - i);
        form->SaveSettings();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    killedMidway += WIFSIGNALED(status);
    const std::string now = readFile(file);
    ASSERT_TRUE(now == contents[0] || now == contents[1]) << "round " << round << ": " << now.size() << " bytes";
  }
  EXPECT_EQ(killedMidway, 60);
  // What a kill can leave behind is a temporary file (or the writable-folder probe) beside it,
  // never a broken settings file.
  for (const auto& entry : std::filesystem::directory_iterator(services.info.folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "ZORKUN50.INI" || name.rfind("ZORKUN50.INI.~", 0) == 0 ||
                name.rfind(".zorkun50-probe.~", 0) == 0)
        << name;
  }
}

}  // namespace
