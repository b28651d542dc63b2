// The motion tick: each kind's step and edge rules with their strict comparisons, a window made
// smaller under moving targets, circling, the shrink of a hit target, and the tick that finds
// no game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

// Checks MoveTargets by placing targets at chosen spots and comparing their exact position, speed
// and size after a known number of ticks. SetUp fixes the twips per pixel and then starts a game;
// target() spawns into a slot and overwrites what the spawner chose, and ticks() steps the motion
// by hand. Tests share the window and its GameState arrays, with the slot number linking an Image1
// control to its entries there. The last test lets the virtual clock fire the timer instead, to
// check the interval and how the timer stops.
struct Motion : MainWindow {
  void SetUp() override {
    MainWindow::SetUp();
    services.tppY = 12;  // targets of 480 x 384 twips, so a swapped axis shows
    startGame();
  }

  // A target as the spawner makes it, then set to the kind, place and speeds given.
  int target(std::int16_t kind, float left, float top, float vx = 0, float vy = 0) {
    // Calls the spawner directly; SpawnSlot then names the slot it filled. The hit flag, angle,
    // radius and centre are not set here, so a test that depends on them sets them after this
    // call.
    form->Timer2_Timer();
    const int s = state().SpawnSlot;
    state().TargetMove(s) = kind;
    state().TargetSpeedX(s) = vx;
    state().TargetSpeedY(s) = vy;
    form->Image1(s).Left = left;
    form->Image1(s).Top = top;
    return s;
  }

  void ticks(int n) {
    // Calls the tick itself rather than advancing the clock, so the spawning timer can't add
    // targets between steps.
    for (int i = 0; i < n; ++i) form->MoveTargets();
  }
};

// One target's start, the number of ticks to run, and the state expected after the last of them. A
// turn shows as a changed sign in wantVx or wantVy, while a wrap changes the position and keeps
// the speed.
struct EdgeCase {
  const char* what;
  std::int16_t kind;
  float left, top, vx, vy;
  int ticks;
  float wantLeft, wantTop, wantVx, wantVy;
};

// Client area 8000 x 6000, targets 480 x 384: SW - W = 7520, SH - H = 5616.
const EdgeCase kEdgeCases[] = {
    {"standing exactly at SW - W and SH - H stays", 0, 7520, 5616, 0, 0, 1, 7520, 5616, 0, 0},
    {"standing past the right and bottom is pulled in", 0, 7600, 5700, 0, 0, 1, 7520, 5616, 0, 0},
    {"standing a fraction past the right and bottom is pulled in", 0, 7520.5f, 5616.25f, 0, 0, 1, 7520, 5616, 0, 0},
    {"standing past the left and top stays", 0, -300, -200, 0, 0, 1, -300, -200, 0, 0},

    {"wrapping right to exactly SW stays", 1, 7900, 1000, 100, 0, 1, 8000, 1000, 100, 0},
    {"wrapping right past SW is at 0 the same tick", 1, 7950, 1000, 100, 0, 1, 0, 1000, 100, 0},
    {"wrapping left to exactly -W stays", 1, -380, 1000, -100, 0, 1, -480, 1000, -100, 0},
    {"wrapping left past -W is at SW the same tick", 1, -400, 1000, -100, 0, 1, 8000, 1000, -100, 0},
    {"wrapping left from SW slides in", 1, 8000, 1000, -100, 0, 1, 7900, 1000, -100, 0},
    {"horizontal wrapping pulls Top in, not Left", 1, 7500, 5700, 100, 0, 1, 7600, 5616, 100, 0},
    {"a zero speed still wraps", 1, 8100, 1000, 0, 0, 1, 0, 1000, 0, 0},

    {"shuttling right to exactly SW does not turn", 2, 7900, 1000, 100, 0, 1, 8000, 1000, 100, 0},
    {"shuttling right wholly outside turns", 2, 7950, 1000, 100, 0, 1, 8050, 1000, -100, 0},
    {"shuttling right is back a tick after turning", 2, 7950, 1000, 100, 0, 2, 7950, 1000, -100, 0},
    {"shuttling left to exactly -W does not turn", 2, -380, 1000, -100, 0, 1, -480, 1000, -100, 0},
    {"shuttling left is back a tick after turning", 2, -400, 1000, -100, 0, 2, -400, 1000, 100, 0},
    {"horizontal shuttling pulls Top in, not Left", 2, 7500, 5700, 100, 0, 1, 7600, 5616, 100, 0},

    {"wrapping down to exactly SH stays", 3, 1000, 5900, 0, 100, 1, 1000, 6000, 0, 100},
    {"wrapping down past SH is at 0", 3, 1000, 5950, 0, 100, 1, 1000, 0, 0, 100},
    {"wrapping up to exactly -H stays", 3, 1000, -284, 0, -100, 1, 1000, -384, 0, -100},
    {"wrapping up past -H is at SH", 3, 1000, -300, 0, -100, 1, 1000, 6000, 0, -100},
    {"vertical wrapping pulls Left in, not Top", 3, 7700, 5600, 0, 100, 1, 7520, 5700, 0, 100},

    {"shuttling down wholly outside turns", 4, 1000, 5950, 0, 100, 1, 1000, 6050, 0, -100},
    {"shuttling down is back a tick after turning", 4, 1000, 5950, 0, 100, 2, 1000, 5950, 0, -100},
    {"shuttling up to exactly -H does not turn", 4, 1000, -284, 0, -100, 1, 1000, -384, 0, -100},
    {"shuttling up is back a tick after turning", 4, 1000, -300, 0, -100, 2, 1000, -300, 0, 100},
    {"vertical shuttling pulls Left in, not Top", 4, 7700, 5600, 0, 50, 1, 7520, 5650, 0, 50},

    {"diagonal wrapping wraps each axis on its own", 5, 7950, -300, 100, -100, 1, 0, 6000, 100, -100},
    {"kind 6 wraps like kind 5", 6, -400, 5950, -100, 100, 1, 8000, 0, -100, 100},
    {"diagonal wrapping is never pulled in", 5, 7600, 5700, 10, 10, 1, 7610, 5710, 10, 10},
    {"diagonal shuttling turns each axis on its own", 7, 7950, 2000, 100, -100, 1, 8050, 1900, -100, -100},
    {"kind 8 shuttles like kind 7", 8, 1000, 5950, 50, 100, 2, 1100, 5950, 50, -100},
    {"diagonal shuttling is never pulled in", 8, 7600, 5700, 10, 10, 1, 7610, 5710, 10, 10},

    {"an unknown kind is left alone", 13, 7900, 5900, 100, 100, 3, 7900, 5900, 100, 100},
    {"a negative kind is left alone", -1, 9000, 7000, 100, 100, 1, 9000, 7000, 100, 100},
};

TEST_F(Motion, EachKindStepsAndKeepsToItsEdgeRules) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.what);
    // A new game for each row, so targets left by earlier rows don't use up the slots.
    startGame();
    const int s = target(c.kind, c.left, c.top, c.vx, c.vy);
    ticks(c.ticks);
    // Exact comparison is intended, since the edge rules differ at equality. For kind 1 with speed
    // 100, 7900 steps to 8000, which is not past SW, and stays; 7950 steps to 8050 and becomes 0.
    EXPECT_EQ(form->Image1(s).Left, c.wantLeft);
    EXPECT_EQ(form->Image1(s).Top, c.wantTop);
    // For kind 2, 7950 steps to 8050 and only the speed flips to -100, so the target stays outside
    // for that tick and is at 7950 after the next.
    EXPECT_EQ(state().TargetSpeedX(s), c.wantVx);
    EXPECT_EQ(state().TargetSpeedY(s), c.wantVy);
    EXPECT_EQ(form->Image1(s).Width, 480.0f);
    EXPECT_EQ(form->Image1(s).Height, 384.0f);
  }
}

TEST_F(Motion, AWindowMadeSmallerPullsInBringsBackOrStrandsTheTargetsByKind) {
  const int standing = target(0, 7000, 5500);
  const int horizontal = target(1, 3000, 5500, 100, 0);
  const int vertical = target(4, 7000, 1000, 0, 100);
  const int wrapping = target(1, 7000, 1000, 100, 0);
  // Same place and speed as the wrapping target above, so the kind alone decides between returning
  // at 0 and being stranded.
  const int stranded = target(2, 7000, 1000, 100, 0);
  const int inbound = target(2, 5050, 1000, -100, 0);
  const int circling = target(9, 0, 0);
  state().TargetCenterX(circling) = 7000;
  state().TargetCenterY(circling) = 5500;
  const int hit = target(1, 7000, 5500, 100, 0);
  state().TargetHit(hit) = True;

  resizeTo(5000, 5000);  // SW - W = 4520, SH - H = 4616
  ticks(1);
  EXPECT_EQ(form->Image1(standing).Left, 4520.0f);
  EXPECT_EQ(form->Image1(standing).Top, 4616.0f);
  EXPECT_EQ(form->Image1(horizontal).Left, 3100.0f);
  EXPECT_EQ(form->Image1(horizontal).Top, 4616.0f);
  EXPECT_EQ(form->Image1(vertical).Left, 4520.0f);
  EXPECT_EQ(form->Image1(vertical).Top, 1100.0f);
  EXPECT_EQ(form->Image1(wrapping).Left, 0.0f) << "wholly past the new edge: wrapped";
  // 5050 - 100 = 4950 is no longer past 5000. The edge test follows the step; made before it, it
  // would have turned this target back outward.
  EXPECT_EQ(form->Image1(inbound).Left, 4950.0f) << "moving inward, it steps inside";
  // The centre is limited to SW and SH themselves, not to SW - W and SH - H: 7000 and 5500 both
  // become 5000.
  EXPECT_EQ(state().TargetCenterX(circling), 5000.0f);
  EXPECT_EQ(state().TargetCenterY(circling), 5000.0f);
  EXPECT_EQ(form->Image1(hit).Left, 7000.0f) << "a hit target is never moved";
  EXPECT_EQ(form->Image1(hit).Top, 5500.0f);
  EXPECT_EQ(form->Image1(hit).Width, 405.0f) << "and still shrinks";

  // A shuttling target wholly past the new edge turns back on every tick, outside for good.
  std::vector<float> shuttle{form->Image1(stranded).Left};
  // 7000 + 100 = 7100 is past 5000, so the speed flips; 7100 - 100 = 7000 is still past it, so it
  // flips again, and so on.
  for (int i = 0; i < 4; ++i) {
    ticks(1);
    shuttle.push_back(form->Image1(stranded).Left);
  }
  EXPECT_EQ(shuttle, (std::vector<float>{7100, 7000, 7100, 7000, 7100}));

  resizeTo(8000, 6000);
  ticks(1);
  EXPECT_EQ(state().TargetCenterX(circling), 5000.0f) << "the centre stays moved";
  EXPECT_EQ(state().TargetCenterY(circling), 5000.0f);
}

TEST_F(Motion, ACirclingTargetsCornerRunsOnTheCircleAndItsAngleIsNeverReduced) {
  struct Circle {
    std::int16_t kind;
    float angle, step;
  };
  // Clockwise past a full turn, and anticlockwise below zero: neither is brought back.
  for (Circle c : {Circle{10, 6.0f, 0.15f}, Circle{12, 0.5f, -0.08f}}) {
    // The new game clears the first circle's target before the second is spawned.
    startGame();
    const int s = target(c.kind, 0, 0);
    state().TargetAngle(s) = c.angle;
    state().TargetAngleStep(s) = c.step;
    state().TargetRadius(s) = 1000;
    state().TargetCenterX(s) = 4000;
    state().TargetCenterY(s) = 3000;
    float angle = c.angle;
    for (int k = 1; k <= 12; ++k) {
      form->MoveTargets();
      // Mirrors the tick's float arithmetic so that equality can hold. From 6.0 in steps of 0.15
      // the angle passes a full turn, about 6.283, on the second tick and ends near 7.8; from 0.5
      // in steps of -0.08 it ends near -0.46.
      angle = c.step + angle;  // accumulated in single precision, one step per tick
      ASSERT_EQ(state().TargetAngle(s), angle) << "tick " << k;
      // The sum is formed in double and narrowed once at the end; rounding earlier could differ in
      // the last bit. The result is the target's left edge, with no half width taken off.
      EXPECT_EQ(form->Image1(s).Left, static_cast<float>(4000 + 1000 * std::cos(static_cast<double>(angle))));
      EXPECT_EQ(form->Image1(s).Top, static_cast<float>(3000 + 1000 * std::sin(static_cast<double>(angle))));
    }
    EXPECT_EQ(state().TargetCenterX(s), 4000.0f);
    EXPECT_EQ(form->Image1(s).Width, 480.0f) << "neither pulled in nor resized";
  }
}

// widths and heights must be equally long and not empty, because the loop takes its length from
// widths and indexes both.
struct ShrinkCase {
  const char* what;
  float width, height, tppX, tppY;
  std::vector<float> widths, heights;  // after each tick; the last tick hides the target
};

// Five pixels are 75 twips at 15 a pixel and 60 at 12. A width of 480 reaches 30 after six ticks;
// the seventh would give -45, so both sizes become 0 and the target is hidden. From 450 the sixth
// tick gives exactly 0, which is not below zero, so hiding waits for the seventh.
TEST_F(Motion, AHitTargetShrinksFivePixelsATickOnEachAxisAndIsHiddenBeforeGoingBelowZero) {
  // clang-format off
  const ShrinkCase cases[] = {
      {"32 pixels at 15 twips a pixel", 480, 480, 15, 15,
       {405, 330, 255, 180, 105, 30, 0},
       {405, 330, 255, 180, 105, 30, 0}},
      {"32 pixels at 15 by 12 twips a pixel", 480, 384, 15, 12,
       {405, 330, 255, 180, 105, 30, 0},
       {324, 264, 204, 144, 84, 24, 0}},
      {"exactly zero shows for one more tick", 450, 450, 15, 15,
       {375, 300, 225, 150, 75, 0, 0},
       {375, 300, 225, 150, 75, 0, 0}},
      {"either axis below zero hides both", 100, 480, 15, 15, {25, 0}, {405, 0}},
  };
  // clang-format on
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the game starts, and the size is then written directly, so a row's start size
    // needn't match what the spawner gives at this scale.
    services.tppX = c.tppX;
    services.tppY = c.tppY;
    startGame();
    const int s = target(1, 2000, 1000, 100, 0);
    tk::Image& t = form->Image1(s);
    t.Width = c.width;
    t.Height = c.height;
    state().TargetHit(s) = True;
    const size_t last = c.widths.size() - 1;
    for (size_t k = 0; k <= last; ++k) {
      form->MoveTargets();
      EXPECT_EQ(t.Width, c.widths[k]) << "tick " << k + 1;
      EXPECT_EQ(t.Height, c.heights[k]) << "tick " << k + 1;
      EXPECT_EQ(t.Visible, k < last) << "tick " << k + 1;
    }
    ticks(2);  // hidden: skipped, and the slot is free
    EXPECT_FALSE(t.Visible);
    EXPECT_EQ(t.Width, 0.0f);
    EXPECT_EQ(t.Height, 0.0f);
    // Still the starting place despite a speed of 100: a hit target shrinks without moving.
    EXPECT_EQ(t.Left, 2000.0f);
    EXPECT_EQ(t.Top, 1000.0f);
    // Hiding does not clear the flag, so a hit flag alone doesn't mean that a target is still on
    // screen.
    EXPECT_EQ(state().TargetHit(s), True);
  }
}

TEST_F(Motion, TheTickMovesEveryFiftyMillisecondsAndStopsItselfOnceNoGameRuns) {
  const int moving = target(1, 1000, 1000, 100, 0);
  const int hit = target(0, 3000, 1000);
  state().TargetHit(hit) = True;
  // One interval gives one tick: 1000 + 100 = 1100 for the moving target and 480 - 75 = 405 for
  // the hit one.
  clock.advance(50);
  EXPECT_EQ(form->Image1(moving).Left, 1100.0f);
  EXPECT_EQ(form->Image1(hit).Width, 405.0f);

  form->MnuCancel1.click();  // the end of a game leaves Timer1 running
  ASSERT_TRUE(form->Timer1.Enabled());
  // This tick finds no game, so it switches Timer1 off and returns before touching the targets.
  clock.advance(50);
  EXPECT_FALSE(form->Timer1.Enabled());
  EXPECT_EQ(form->Image1(moving).Left, 1100.0f);
  EXPECT_EQ(form->Image1(hit).Width, 405.0f) << "frozen halfway through its shrink";
  EXPECT_TRUE(form->Image1(hit).Visible);
}

}  // namespace
