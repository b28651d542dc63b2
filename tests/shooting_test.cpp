// Shots: a hole centred on the point on every surface, the shot cue, hit or miss by the surface
// pressed, the score panel, the end of 50-shot and 50-target games, and presses that are no shot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

struct Point {
  float x, y;
};

struct Shots : MainWindow {
  void SetUp() override {
    MainWindow::SetUp();
    // A timed game is the default because neither the fiftieth shot nor the fiftieth hit ends it;
    // tests of the other kinds choose their own and start again.
    form->mnuGameTypeTime.click();
    startGame();
  }

  // A standing target at (left, top), as the spawner makes it: in front of earlier pictures.
  int target(float left, float top) {
    form->Timer2_Timer();
    // SpawnSlot is read after the timer call, so it names the target just made. The lines below
    // then stop it and override the place it was given.
    const int s = state().SpawnSlot;
    state().TargetMove(s) = 0;
    form->Image1(s).Left = left;
    form->Image1(s).Top = top;
    return s;
  }

  // The press goes to the window at a point, not to a chosen control, so whatever lies in front
  // there decides which surface takes the shot.
  void shoot(Point p, int shift = 0) { form->press(tk::LeftButton, shift, p.x, p.y); }

  // Element 0 of Image4 is the template and holes are numbered from 1, so HoleCount is also the
  // index of the newest hole.
  const tk::Image& lastHole() { return form->Image4(state().HoleCount); }
  std::string cue(int k) const { return services.info.folder + "/" + std::to_string(k) + ".WAV"; }
};

struct SurfaceCase {
  const char* surface;
  // Sets the surface up and returns the point to press and the slot a hit would take (0: none).
  std::function<std::pair<Point, int>(Shots&)> prepare;
  bool hit;
};

// Each surface gets a new game, and the results are compared with a snapshot rather than with
// fixed numbers, because some set-ups fire a shot of their own first.
TEST_F(Shots, EveryShotLeavesAHoleCentredOnThePointAndCountsAHitOnlyOnALiveTarget) {
  const SurfaceCase cases[] = {
      {"the window background",
       [](Shots&) {
         return std::pair{Point{4000, 3000}, 0};
       },
       false},
      {"a hole",
       [](Shots& t) {
         // This hole spans 3760 to 4240 across and 2760 to 3240 down, so the point returned below,
         // (4100, 3150), lies on it.
         t.shoot({4000, 3000});
         return std::pair{Point{4100, 3150}, 0};
       },
       false},
      {"a caption of the score panel",
       [](Shots& t) {
         const tk::Label& l = t.form->Label1(2);
         return std::pair{Point{l.Left + 30, l.Top + 20}, 0};
       },
       false},
      {"a value of the score panel",
       [](Shots& t) {
         const tk::Label& l = t.form->Label2(4);
         return std::pair{Point{l.Left + 30, l.Top + 20}, 0};
       },
       false},
      {"a live target",
       [](Shots& t) {
         return std::pair{Point{2100, 1050}, t.target(2000, 1000)};
       },
       true},
      {"a target already hit and still shrinking",
       [](Shots& t) {
         // The first shot's hole would span 1860 to 2340 by 810 to 1290 and so cover (2300, 1200).
         // Without ClearHoles the second press would land on the hole and never test the shrinking
         // target.
         const int s = t.target(2000, 1000);
         t.shoot({2100, 1050});
         t.form->ClearHoles();  // the sweeper took the hole, the target is still there
         return std::pair{Point{2300, 1200}, s};
       },
       false},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.surface);
    startGame();
    const auto [p, slot] = c.prepare(*this);
    // The copy is taken after prepare, so shots fired there are already in it and only the press
    // under test makes a difference.
    const GameState before = state();
    const size_t cues = services.sounds.size();
    shoot(p);

    ASSERT_EQ(state().HoleCount, before.HoleCount + 1);
    ASSERT_EQ(form->Image4.count(), state().HoleCount + 1);
    const tk::Image& hole = lastHole();
    // Half of the 480-unit hole lies on each side of the point: a press at (4000, 3000) puts its
    // corner at (3760, 2760).
    EXPECT_EQ(hole.Left, p.x - 240);
    EXPECT_EQ(hole.Top, p.y - 240);
    EXPECT_EQ(hole.Width, 480.0f);
    EXPECT_EQ(hole.Picture, form->Image4(0).Picture);
    EXPECT_TRUE(hole.Stretch);
    EXPECT_TRUE(hole.Visible);
    ASSERT_EQ(services.sounds.size(), cues + 1);
    EXPECT_EQ(services.sounds.back(), cue(1));

    EXPECT_EQ(state().ShotCount, before.ShotCount + 1);
    EXPECT_EQ(state().HitCount, before.HitCount + (c.hit ? 1 : 0));
    EXPECT_EQ(state().MissCount, before.MissCount + (c.hit ? 0 : 1));
    // A shot adds SizeFactor to exactly one of the two scores, and the other must stay as it was.
    EXPECT_EQ(state().HitScore, c.hit ? state().SizeFactor + before.HitScore : before.HitScore);
    EXPECT_EQ(state().MissScore, c.hit ? before.MissScore : state().SizeFactor + before.MissScore);
    // Slot 0 means no target is involved. For the shrinking target the flag was set by the first
    // hit and must still be set.
    if (slot != 0) {
      EXPECT_EQ(state().TargetHit(slot), True);
    }
    EXPECT_EQ(form->Label2(0).Caption, std::to_string(state().ShotCount));
    EXPECT_EQ(form->Label2(1).Caption, std::to_string(state().HitCount));
    EXPECT_EQ(form->Label2(2).Caption, std::to_string(state().MissCount));
    EXPECT_EQ(state().GameOn, True);
  }
}

TEST_F(Shots, AHoleOverALiveTargetTakesThePressButATargetSpawnedOverAHoleIsHit) {
  const int under = target(2000, 1000);
  // The hole spans 1660 to 2140 across and 1000 to 1480 down, so it reaches past the target's left
  // edge at 2000, and x = 2050 is on both.
  shoot({1900, 1240});  // on the background beside it; the hole covers the target's left edge
  shoot({2050, 1240});  // on that hole, over the live target
  EXPECT_EQ(state().HitCount, 0);
  EXPECT_EQ(state().MissCount, 2);
  EXPECT_EQ(state().TargetHit(under), False);

  const int over = target(1700, 1000);  // brought in front of the holes
  // This point is inside the first hole too, so it counts as a hit only because the newer target
  // lies in front. It is left of 2000, clear of the older target.
  shoot({1800, 1100});
  EXPECT_EQ(state().HitCount, 1);
  EXPECT_EQ(state().TargetHit(over), True);
  EXPECT_EQ(state().TargetHit(under), False);
}

TEST_F(Shots, APressNearTheEdgeLeavesAHoleStickingOutAndAPressBeyondItIsNone) {
  shoot({10, 20});
  EXPECT_EQ(lastHole().Left, -230.0f);
  EXPECT_EQ(lastHole().Top, -220.0f);
  shoot({7990, 5995});
  EXPECT_EQ(lastHole().Left, 7750.0f);
  EXPECT_EQ(lastHole().Top, 5755.0f);
  EXPECT_EQ(state().MissCount, 2);
  // The part of the hole past the client area is not on the window.
  shoot({8100, 5995});
  // The last hole runs from 7750 to 8230, so x = 8100 is within its width but outside the client
  // area; both counts stay at 2.
  EXPECT_EQ(state().ShotCount, 2);
  EXPECT_EQ(state().HoleCount, 2);
}

TEST_F(Shots, TheFiftiethShotEndsAFiftyShotGameAndTheNextPressIsNoShot) {
  form->mnuGameTypeShoot.click();
  startGame();
  // The points run from 1500 to 5400 in steps of 100 and then start over, so many presses land on
  // earlier holes. Those count as shots as well.
  for (int i = 0; i < 49; ++i) shoot({1500.0f + 100.0f * static_cast<float>(i % 40), 2000});
  ASSERT_EQ(state().GameOn, True);
  ASSERT_EQ(state().ShotCount, 49);

  shoot({6000, 1000});
  EXPECT_EQ(state().GameOn, False);
  EXPECT_EQ(form->Label2(0).Caption, "50");
  EXPECT_TRUE(form->Frame2.Visible);
  EXPECT_TRUE(lastHole().Visible);
  ASSERT_GE(services.sounds.size(), 2u);
  EXPECT_EQ(services.sounds[services.sounds.size() - 2], cue(1));
  EXPECT_EQ(services.sounds.back(), cue(3)) << "the end cue cuts off the shot cue";

  const size_t cues = services.sounds.size();
  shoot({6000, 1000});
  EXPECT_EQ(state().ShotCount, 50);
  // Fifty holes and the template element make 51; the refused press added none.
  EXPECT_EQ(form->Image4.count(), 51);
  EXPECT_EQ(services.sounds.size(), cues);
}

// gameType 0 ends by shots, 1 by hits and 2 by time. The counts are those just before the press
// under test, which adds one shot.
struct EndCase {
  const char* what;
  std::int16_t gameType;
  bool onTarget, targetAlreadyHit;
  std::int16_t shotsBefore, hitsBefore;
  bool ends;
};

TEST_F(Shots, EachSurfaceTestsItsOwnEndConditionsRightAfterCounting) {
  const EndCase cases[] = {
      {"50th shot on the background, 50-shot game", 0, false, false, 49, 0, true},
      {"50th shot on a live target, 50-shot game", 0, true, false, 49, 10, true},
      {"50th shot on a shrinking target, 50-shot game", 0, true, true, 49, 10, true},
      {"50th hit in a 50-shot game", 0, true, false, 30, 49, false},
      {"50th hit, 50-target game", 1, true, false, 70, 49, true},
      {"50th shot a hit, 50-target game", 1, true, false, 49, 10, false},
      {"a miss with 49 hits, 50-target game", 1, false, false, 49, 49, false},
      {"a shrinking target with 49 hits, 50-target game", 1, true, true, 49, 49, false},
      {"50th shot, 50-second game", 2, false, false, 49, 0, false},
      {"50th hit, 50-second game", 2, true, false, 49, 49, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    state().GameType = c.gameType;
    startGame();
    Point p{4000, 3000};
    if (c.onTarget) {
      const int s = target(3000, 2000);
      // Setting the flag by hand gives a target already hit without firing at it, which would
      // change the counters and leave a hole in front of it.
      state().TargetHit(s) = c.targetAlreadyHit ? True : False;
      p = {3100, 2100};
    }
    // The counters are written last, after the game has started and the target has spawned, so
    // that neither step can disturb them.
    state().ShotCount = c.shotsBefore;
    state().HitCount = c.hitsBefore;
    // This can go negative: 30 shots with 49 hits give -19. That row is deliberately impossible in
    // play, to show that hits alone do not end a 50-shot game.
    state().MissCount = static_cast<std::int16_t>(c.shotsBefore - c.hitsBefore);
    shoot(p);
    EXPECT_EQ(state().ShotCount, c.shotsBefore + 1);
    EXPECT_EQ(state().GameOn, c.ends ? False : True);
    EXPECT_EQ(form->Frame2.Visible, c.ends);
  }
}

TEST_F(Shots, MissesNeverEndAFiftyTargetGame) {
  form->mnuGameTypeTarget.click();
  startGame();
  // 120 presses take both the shots and the misses well past fifty, with no target spawned that
  // could be hit.
  for (int i = 0; i < 120; ++i) shoot({1500.0f + 50.0f * static_cast<float>(i % 100), 2500});
  EXPECT_EQ(state().GameOn, True);
  EXPECT_EQ(state().ShotCount, 120);
  EXPECT_EQ(state().MissCount, 120);
}

TEST_F(Shots, CountersStopAtTheEdgeOfSixteenBitsInsteadOfWrapping) {
  // 32767 is the largest 16-bit signed value; one more would wrap to -32768 and show a negative
  // count on the panel.
  state().ShotCount = 32767;
  state().MissCount = 32767;
  shoot({4000, 3000});
  EXPECT_EQ(state().ShotCount, 32767);
  EXPECT_EQ(state().MissCount, 32767);
  EXPECT_EQ(form->Label2(0).Caption, "32767");
  EXPECT_EQ(state().HoleCount, 1) << "the shot itself still lands";
}

struct NoGameCase {
  const char* state;
  std::function<void(Shots&)> enter;
};

// Each state is entered from a running game with a live target and one hole, so the four presses
// try the background, the target, the hole and a caption.
TEST_F(Shots, WhileNoGameRunsOrThePauseOrLeaderboardIsShownAPressIsNoShot) {
  const NoGameCase cases[] = {{"paused", [](Shots& t) { t.form->keyEscape(); }},
                              {"the leaderboard shown after a game", [](Shots& t) { t.form->MnuCancel1.click(); }},
                              {"the game abandoned",
                               [](Shots& t) {
                                 t.form->keyEscape();
                                 t.form->Command2(1).click();
                               }},
                              {"the leaderboard closed", [](Shots& t) {
                                 t.form->MnuCancel1.click();
                                 t.form->Command3.click();
                               }}};
  for (const NoGameCase& c : cases) {
    SCOPED_TRACE(c.state);
    startGame();
    const int s = target(2000, 1000);
    shoot({5000, 1000});
    c.enter(*this);
    // The snapshot follows enter, so cues and changes caused by entering the state are not blamed
    // on the presses.
    const GameState before = state();
    const int holes = form->Image4.count();
    const size_t cues = services.sounds.size();
    const tk::Label& caption = form->Label1(0);
    for (Point p :
         {Point{4000, 3000}, Point{2100, 1100}, Point{5050, 1050}, Point{caption.Left + 20, caption.Top + 20}})
      shoot(p);
    EXPECT_EQ(state().ShotCount, before.ShotCount);
    EXPECT_EQ(state().MissCount, before.MissCount);
    EXPECT_EQ(state().HitCount, before.HitCount);
    EXPECT_EQ(state().TargetHit(s), False);
    EXPECT_EQ(form->Image4.count(), holes);
    EXPECT_EQ(services.sounds.size(), cues);
  }
}

TEST_F(Shots, OnlyTheLeftButtonShootsAndShiftKeysChangeNothing) {
  const int first = target(2000, 1000);
  const int second = target(4000, 1000);
  press(tk::MiddleButton, 2100, 1100);
  EXPECT_EQ(state().ShotCount, 0);
  EXPECT_EQ(state().TargetHit(first), False);

  // The mask is 7, all three keys at once, and the target must still be hit.
  shoot({4100, 1100}, 1 | 2 | 4);  // Shift, Ctrl and Alt held
  EXPECT_EQ(state().TargetHit(second), True);
  EXPECT_EQ(state().HitCount, 1);

  press(tk::RightButton, 2100, 1100);  // on a target: pauses, no shot
  EXPECT_TRUE(form->Frame1.Visible);
  EXPECT_EQ(state().ShotCount, 1);
  EXPECT_EQ(state().TargetHit(first), False);

  form->Command2(1).click();  // abandon; the targets and the hole stay
  // Emptying the list means the popup checked at the end can only come from the next press.
  services.popups.clear();
  press(tk::RightButton, 4100, 1100);  // the hole, with no game running
  EXPECT_EQ(lastPopup(), &form->mnuGame);
}

}  // namespace
