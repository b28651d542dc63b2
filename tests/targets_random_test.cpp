// The spawner's random numbers: the bounds of RandomBetween and RandomSign for the draws at the
// ends of [0, 1), one reseed and one draw per call, and a generator that does not repeat itself
// under an unchanged clock reading.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

const double kLastDraw = std::nextafter(1.0, 0.0);  // the largest draw below 1

using RandomNumbers = MainWindow;

struct BetweenCase {
  std::int16_t low, high;
  double r;
  std::int16_t want;
};

TEST_F(RandomNumbers, RandomBetweenSpansItsBoundsAndNeverPassesHigh) {
  // Formed in single precision, n * r would round up to n for the last draw and give high + 1.
  for (BetweenCase c : {BetweenCase{0, 12, 0.0, 0}, BetweenCase{0, 12, kLastDraw, 12},
                        BetweenCase{0, 360, kLastDraw, 360}, BetweenCase{1, 100, 0.5, 51}, BetweenCase{5, 15, 0.49, 10},
                        BetweenCase{50, 150, 0.49, 99}, BetweenCase{100, 1000, kLastDraw, 1000},
                        BetweenCase{0, 32000, kLastDraw, 32000}, BetweenCase{7, 7, kLastDraw, 7}}) {
    services.scriptedDraws = {c.r};
    const int reseeds = services.randomizeCalls;
    EXPECT_EQ(form->RandomBetween(c.low, c.high), c.want) << c.low << ".." << c.high << " at r = " << c.r;
    EXPECT_EQ(services.randomizeCalls, reseeds + 1) << "one reseed per call";
    EXPECT_TRUE(services.scriptedDraws.empty()) << "one draw per call";
  }
  services.scriptedDraws = {kLastDraw};
  EXPECT_LE(form->RandomBetween(0, 360) / 60.0, 6.0) << "a start angle stays short of a full turn";
}

TEST_F(RandomNumbers, RandomSignIsPlusBelowOneHalfAndMinusFromIt) {
  for (auto [r, want] : {std::pair{0.0, 1}, std::pair{0.49, 1}, std::pair{0.5, -1}, std::pair{kLastDraw, -1}}) {
    services.scriptedDraws = {r};
    const int reseeds = services.randomizeCalls;
    EXPECT_EQ(form->RandomSign(), want) << "r = " << r;
    EXPECT_EQ(services.randomizeCalls, reseeds + 1);
    EXPECT_TRUE(services.scriptedDraws.empty());
  }
}

// Twenty draws of RandomBetween(0, 32000) from a window of its own, all under one clock reading.
std::vector<int> drawsUnder(double clockReading, int sequences) {
  tk::FakeServices services;
  services.clockReading = clockReading;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  Form1 form{app};
  std::vector<int> draws;
  for (int i = 0; i < 20 * sequences; ++i) draws.push_back(form.RandomBetween(0, 32000));
  return draws;
}

TEST(RandomReseeding, AnUnchangedClockReadingDoesNotRepeatTheDrawsButADifferentOneChangesThem) {
  const std::vector<int> both = drawsUnder(43200.0, 2);
  const std::vector<int> first(both.begin(), both.begin() + 20), second(both.begin() + 20, both.end());
  EXPECT_NE(first, second);
  EXPECT_GE(std::set<int>(both.begin(), both.end()).size(), 38u) << "reseeding must not restart the sequence";

  EXPECT_EQ(drawsUnder(43200.0, 1), first) << "the same reading from the same start gives the same game";
  EXPECT_NE(drawsUnder(43201.0, 1), first) << "the seed is the clock reading";
}

TEST_F(RandomNumbers, TheRealGeneratorGivesEveryValueAboutEquallyOften) {
  std::array<int, 13> kinds{};
  for (int i = 0; i < 13000; ++i) {
    const int k = form->RandomBetween(0, 12);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 12);
    ++kinds[static_cast<size_t>(k)];
  }
  for (int k = 0; k < 13; ++k) {
    EXPECT_GT(kinds[static_cast<size_t>(k)], 850) << "kind " << k;
    EXPECT_LT(kinds[static_cast<size_t>(k)], 1150) << "kind " << k;
  }
  int plus = 0;
  for (int i = 0; i < 10000; ++i) {
    const int s = form->RandomSign();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s == 1;
  }
  EXPECT_GT(plus, 4800);
  EXPECT_LT(plus, 5200);
}

}  // namespace
