// The rating and the score panel.
#include <gtest/gtest.h>

#include <string>

#include "tests/form1_fixture.h"

namespace {

// One row of input and the rating expected from it; the factor is what a single shot adds to its
// score.
struct ScoreCase {
  float sizeFactor;
  int hits, misses, seconds;
  std::int16_t rating;
};

// Each shot adds the factor to its score in single precision, as the game counts them.
float scoreOf(float sizeFactor, int shots) {
  // Adding shot by shot rounds at each step, so the sum may differ in its last digits from one
  // multiplication.
  float score = 0;
  for (int i = 0; i < shots; ++i) score = sizeFactor + score;
  return score;
}

// Net score over seconds, times 1000: (21.810152 - 5.4525385) / 25 gives 654.3, so 654. Ties go to
// the even number: 1/16 gives 62.5 and shows 62, while 3/16 gives 187.5 and shows 188.
TEST_F(MainWindow, TheRatingIsTheNetScorePerSecondTimesAThousandRoundedHalfToEven) {
  for (ScoreCase c :
       {ScoreCase{1.0905077f, 20, 5, 25, 654}, ScoreCase{1.0905077f, 0, 3, 10, -327}, ScoreCase{1.0f, 1, 0, 16, 62},
        ScoreCase{1.0f, 3, 0, 16, 188}, ScoreCase{1.0f, 5, 0, 16, 312}, ScoreCase{1.0f, 0, 1, 16, -62}}) {
    state().HitScore = scoreOf(c.sizeFactor, c.hits);
    state().MissScore = scoreOf(c.sizeFactor, c.misses);
    state().HitCount = static_cast<std::int16_t>(c.hits);
    state().MissCount = static_cast<std::int16_t>(c.misses);
    state().ShotCount = static_cast<std::int16_t>(c.hits + c.misses);
    state().GameSeconds = static_cast<std::int16_t>(c.seconds);
    form->ShowScore();
    EXPECT_EQ(state().Rating, c.rating) << c.hits << " hits, " << c.misses << " misses, " << c.seconds << " s";
    EXPECT_EQ(form->Label2(4).Caption, std::to_string(c.rating));
    EXPECT_EQ(form->Label2(0).Caption, std::to_string(c.hits + c.misses));
    EXPECT_EQ(form->Label2(1).Caption, std::to_string(c.hits));
    EXPECT_EQ(form->Label2(2).Caption, std::to_string(c.misses));
    EXPECT_EQ(form->Label2(3).Caption, std::to_string(c.seconds));
  }
  EXPECT_EQ(scoreOf(1.0905077f, 20), 21.810152f);
  EXPECT_EQ(scoreOf(1.0905077f, 5), 5.4525385f);
}

// With zero seconds there is nothing to divide by, so Rating keeps its value while the shot count
// is still shown.
TEST_F(MainWindow, BeforeTheFirstTickTheRatingIsKept) {
  state().Rating = 0;
  state().GameSeconds = 0;
  state().HitScore = 3;
  state().ShotCount = 3;
  form->ShowScore();
  EXPECT_EQ(state().Rating, 0);
  EXPECT_EQ(form->Label2(4).Caption, "0");
  EXPECT_EQ(form->Label2(0).Caption, "3");
}

// A net score of 40 in one second would be 40000, past the 16-bit range, so the rating stops at
// 32767; the negative side stops at -32768.
TEST_F(MainWindow, ARatingBeyondSixteenBitsStopsAtTheEdge) {
  state().GameSeconds = 1;
  state().HitScore = 40;
  form->ShowScore();
  EXPECT_EQ(state().Rating, 32767);
  // Cleared so that the misses stand alone; with 40 on both sides the net would be zero.
  state().HitScore = 0;
  state().MissScore = 40;
  form->ShowScore();
  EXPECT_EQ(state().Rating, -32768);
  EXPECT_EQ(form->Label2(4).Caption, "-32768");
}

}  // namespace
