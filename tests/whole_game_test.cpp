// Whole games of each kind, played headless in virtual time: a press every 100 ms on a live
// target when one is in the window, else on the background, until the game ends in the
// leaderboard with the rating worked out here from the counts, the seconds and SizeFactor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/form1_fixture.h"

namespace {

struct KindCase {
  const char* kind;
  tk::Menu Form1::*item;
  std::int16_t shots, hits, seconds;  // the count that ends the game; -1 where it is free
};

struct WholeGame : MainWindow {
  struct Aim {
    float x, y;
    int slot;  // the live target aimed at, 0 for none
  };

  // The first live target whose middle lies in the client area, else a point of the background.
  Aim aim() {
    for (int i = 1; i < form->Image1.count(); ++i) {
      const tk::Image& t = form->Image1(i);
      const float x = t.Left + t.Width / 2, y = t.Top + t.Height / 2;
      if (t.Visible && state().TargetHit(i) == False && x >= 0 && y >= 0 && x < form->ScaleWidth() &&
          y < form->ScaleHeight())
        return {x, y, i};
    }
    return {4000, 2500, 0};
  }
};

TEST_F(WholeGame, EachKindPlaysToItsEndAndEntersTheRatingOfItsCounts) {
  const KindCase cases[] = {
      {"50 seconds", &Form1::mnuGameTypeTime, -1, -1, 50},
      {"50 shots", &Form1::mnuGameTypeShoot, 50, -1, -1},
      {"50 targets", &Form1::mnuGameTypeTarget, -1, 50, -1},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    open();
    clock.advance(5000);  // the timers that run from start-up stop themselves
    for (int row = 1; row <= 10; ++row) state().LiderRat[row] = std::numeric_limits<std::int16_t>::min();
    state().CurName = "Стрелок";
    ((*form).*c.item).click();
    startGame();
    const std::int64_t start = clock.now();

    int presses = 0, hits = 0;
    while (state().GameOn == True) {
      ASSERT_LT(clock.now() - start, 300000) << "the game never ended";
      clock.advance(100);
      if (state().GameOn != True) break;  // ended by the clock
      const Aim a = aim();
      // Whatever lies in front at the point takes the press: a hole may cover the target.
      const bool onTarget = a.slot != 0 && form->windowlessAt(a.x, a.y) == &form->Image1(a.slot);
      form->press(tk::LeftButton, 0, a.x, a.y);
      ++presses;
      hits += onTarget ? 1 : 0;
      ASSERT_LE(form->Image1.count(), 11) << "never more than ten targets";
    }

    const int seconds = static_cast<int>((clock.now() - start) / 1000);
    const int misses = presses - hits;
    EXPECT_EQ(state().ShotCount, presses);
    EXPECT_EQ(state().HitCount, hits);
    EXPECT_EQ(state().MissCount, misses);
    EXPECT_EQ(state().GameSeconds, seconds);
    if (c.shots >= 0) {
      EXPECT_EQ(presses, c.shots);
    }
    if (c.hits >= 0) {
      EXPECT_EQ(hits, c.hits);
    }
    if (c.seconds >= 0) {
      EXPECT_EQ(seconds, c.seconds);
    }
    EXPECT_GT(hits, 5) << "the targets could be hit";
    EXPECT_GT(misses, 0);

    // Each shot weighs SizeFactor, summed in single precision as it was fired.
    const float factor = state().SizeFactor;
    float hitScore = 0, missScore = 0;
    for (int i = 0; i < hits; ++i) hitScore = factor + hitScore;
    for (int i = 0; i < misses; ++i) missScore = factor + missScore;
    const auto rating = static_cast<std::int16_t>(
        std::nearbyint((static_cast<double>(hitScore) - missScore) / static_cast<float>(seconds) * 1000));

    EXPECT_EQ(state().GameOn, False);
    EXPECT_TRUE(form->Frame2.Visible);
    EXPECT_EQ(form->windowlessControls().back(), &form->Image5) << "the cover lies over the frozen targets";
    EXPECT_EQ(state().LiderPlace, 1);
    EXPECT_EQ(state().LiderRat[1], rating);
    EXPECT_EQ(form->Label4(1).Caption, std::to_string(rating));
    EXPECT_EQ(form->Text1(1).Text(), "Стрелок");
    EXPECT_EQ(form->Label2(4).Caption, std::to_string(rating));
    EXPECT_EQ(services.sounds.back(), services.info.folder + "/3.WAV");

    // The timers stop themselves and nothing moves any more.
    const float left = form->Image1(1).Left;
    clock.advance(5000);
    EXPECT_FALSE(clock.anyRunning());
    EXPECT_EQ(form->Image1(1).Left, left);
  }
}

}  // namespace
