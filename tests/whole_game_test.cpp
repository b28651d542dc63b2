// Whole games of each kind, played headless in virtual time with scripted hits and misses, to
// the figures worked out by hand: the panel at a chosen second and the rating the leaderboard
// receives at the end.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/form1_fixture.h"

namespace {

struct WholeGame : MainWindow {
  std::int64_t start = 0;

  // A game of the kind `item` chooses, in a window of w x h twips, with every leaderboard row
  // beatable.
  void begin(tk::Menu Form1::*item, float w, float h) {
    resizeTo(w, h);
    clock.advance(5000);  // the timers that run from start-up stop themselves
    for (int row = 1; row <= 10; ++row) state().LiderRat[row] = std::numeric_limits<std::int16_t>::min();
    state().CurName = "Стрелок";
    ((*form).*item).click();
    startGame();
    start = clock.now();
  }

  // A press on the middle of a live target that lies in front there, when there is one.
  bool hitOne() {
    for (int i = 1; i < form->Image1.count(); ++i) {
      const tk::Image& t = form->Image1(i);
      const float x = t.Left + t.Width / 2, y = t.Top + t.Height / 2;
      if (t.Visible && state().TargetHit(i) == False && form->windowlessAt(x, y) == &t && x >= 0 && y >= 0 &&
          x < form->ScaleWidth() && y < form->ScaleHeight()) {
        form->press(tk::LeftButton, 0, x, y);
        return true;
      }
    }
    return false;
  }

  // A press on the background, the score panel or a hole: anything but a live target.
  bool missOne() {
    for (const auto& [x, y] : {std::pair{4000.f, 2500.f}, {1000.f, 1000.f}, {3000.f, 4000.f}}) {
      const tk::Control* under = form->windowlessAt(x, y);
      const bool liveTarget = under && under->Name == "Image1" && state().TargetHit(under->Index) == False;
      if (!liveTarget) {
        form->press(tk::LeftButton, 0, x, y);
        return true;
      }
    }
    return false;
  }

  // Fires `hits` hits and `misses` misses, waiting for targets where needed, all before the
  // clock's tick `second` (the game still running).
  void shootBefore(int second, int hits, int misses) {
    while (hits > 0 || misses > 0) {
      ASSERT_EQ(state().GameOn, True);
      ASSERT_LT(clock.now() + 100, start + 1000 * second) << "no target to hit in time";
      if (hits > 0 && hitOne())
        --hits;
      else if (misses > 0 && missOne())
        --misses;
      else
        clock.advance(100);
    }
  }

  // The clock's tick `second` has just come.
  void runToTick(int second) {
    ASSERT_LE(clock.now(), start + 1000 * second);
    clock.advance(start + 1000 * second - clock.now());
  }

  void expectPanel(const char* shots, const char* hits, const char* misses, const char* seconds, const char* rating) {
    EXPECT_EQ(form->Label2(0).Caption, shots);
    EXPECT_EQ(form->Label2(1).Caption, hits);
    EXPECT_EQ(form->Label2(2).Caption, misses);
    EXPECT_EQ(form->Label2(3).Caption, seconds);
    EXPECT_EQ(form->Label2(4).Caption, rating);
  }

  // The game is over and its rating heads the leaderboard; the timers stop themselves.
  void expectEndedWith(std::int16_t rating) {
    EXPECT_EQ(state().GameOn, False);
    EXPECT_TRUE(form->Frame2.Visible);
    EXPECT_EQ(form->windowlessControls().back(), &form->Image5) << "the cover lies over the frozen targets";
    EXPECT_EQ(state().Rating, rating);
    EXPECT_EQ(form->Label2(4).Caption, std::to_string(rating));
    EXPECT_EQ(state().LiderPlace, 1);
    EXPECT_EQ(state().LiderRat[1], rating);
    EXPECT_EQ(form->Label4(1).Caption, std::to_string(rating));
    EXPECT_EQ(form->Text1(1).Text(), "Стрелок");
    EXPECT_EQ(services.sounds.back(), services.info.folder + "/3.WAV");
    const float left = form->Image1.count() > 1 ? form->Image1(1).Left.get() : 0.0f;
    clock.advance(5000);
    EXPECT_FALSE(clock.anyRunning());
    if (form->Image1.count() > 1) {
      EXPECT_EQ(form->Image1(1).Left, left) << "nothing moves any more";
    }
  }
};

// The default window, 8000 x 6000, makes each shot weigh 1.0905077.
TEST_F(WholeGame, FiftySecondsEndsOnTheFiftiethTickWithTheRatingOfItsShots) {
  begin(&Form1::mnuGameTypeTime, 8000, 6000);
  ASSERT_FLOAT_EQ(state().SizeFactor, 1.0905077f);
  shootBefore(25, 20, 5);
  runToTick(25);
  // Scores 21.810152 and 5.4525385: (21.810152 - 5.4525385) / 25 x 1000 = 654.30.
  expectPanel("25", "20", "5", "25", "654");
  runToTick(49);
  EXPECT_EQ(state().GameOn, True);
  runToTick(50);
  // The same scores over 50 seconds: 327.15.
  expectPanel("25", "20", "5", "50", "327");
  expectEndedWith(327);
}

TEST_F(WholeGame, FiftyShotsEndsOnTheFiftiethShotWhateverTheClock) {
  begin(&Form1::mnuGameTypeShoot, 8000, 6000);
  shootBefore(10, 0, 3);
  runToTick(10);
  expectPanel("3", "0", "3", "10", "-327");  // -3.2715232 / 10 x 1000 = -327.15
  shootBefore(11, 0, 46);
  EXPECT_EQ(state().GameOn, True) << "49 shots";
  shootBefore(11, 0, 1);
  // 50 misses after 10 seconds: -54.525380 / 10 x 1000 = -5452.54.
  expectPanel("50", "0", "50", "10", "-5453");
  expectEndedWith(-5453);
}

// The smallest window, 5000 x 5000, makes each shot weigh exactly 1.
TEST_F(WholeGame, FiftyTargetsEndsOnTheFiftiethHit) {
  begin(&Form1::mnuGameTypeTarget, 5000, 5000);
  ASSERT_EQ(state().SizeFactor, 1.0f);
  shootBefore(16, 1, 0);
  runToTick(16);
  expectPanel("1", "1", "0", "16", "62");  // 1 / 16 x 1000 = 62.5, to the even neighbour
  int presses = 1;
  while (state().GameOn == True) {
    ASSERT_LT(clock.now() - start, 300000) << "the game never ended";
    if (!hitOne())
      clock.advance(100);
    else
      ++presses;
  }
  EXPECT_EQ(presses, 50) << "the 50th hit ends it";
  EXPECT_EQ(state().HitCount, 50);
  EXPECT_EQ(state().MissCount, 0);
  // 50 hits of weight 1 over T whole seconds: 50000 / T, ties to the even neighbour.
  const int t = state().GameSeconds;
  ASSERT_GT(t, 16);
  int rating = 50000 / t;
  const int twiceRest = 2 * (50000 % t);
  if (twiceRest > t || (twiceRest == t && rating % 2 == 1)) ++rating;
  expectEndedWith(static_cast<std::int16_t>(rating));
}

}  // namespace
