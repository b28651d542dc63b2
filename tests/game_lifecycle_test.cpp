// A game from start to end on the virtual clock: starting, the clock, pausing by every path,
// the three ways out of a pause, the end of a game and the timers stopping themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

// Plays whole games on the main window by moving a virtual clock, so minutes of play pass at once
// and a tick can be checked to the millisecond. SetUp lets the start-up ticks run out, so each
// test begins with all four timers off. The tests then start a game, advance the clock, act
// through clicks and keys, and read back the controls and the form's shared State, where GameOn is
// -1 in a running game and 0 once it has ended. Values poked into State stand in for shots and
// hits; they must come after startGame, which zeroes counters such as ShotCount and Rating.
struct Lifecycle : MainWindow {
  void SetUp() override {
    MainWindow::SetUp();
    clock.advance(5000);  // the clock and the sweeper tick once after start-up and stop
  }
  // Both parts are needed: the leaderboard also brings up the cover Image5, so only Frame1 tells a
  // pause from a finished game.
  bool paused() const { return form->Frame1.Visible && form->Image5.Visible; }
  std::vector<bool> timersOn() const {
    return {form->Timer1.Enabled(), form->Timer2.Enabled(), form->Timer3.Enabled(), form->Timer4.Enabled()};
  }
  const std::vector<bool> allOn{true, true, true, true};
  const std::vector<bool> allOff{false, false, false, false};
};

TEST_F(Lifecycle, AfterStartUpTheClockAndTheSweeperHaveSwitchedThemselvesOff) {
  EXPECT_EQ(timersOn(), allOff);
  EXPECT_FALSE(clock.anyRunning());
  EXPECT_TRUE(form->Label5.Visible);
}

// Leftovers of an earlier game are planted first: extra array elements, counters and an open
// leaderboard. A count of 1 afterwards means that only the array's original element is left.
// LiderPlace becomes 11, one past the last row, meaning no row won yet.
TEST_F(Lifecycle, TheStartCommandClearsTheLastGameAndSwitchesEverythingOn) {
  form->Image4.load(1).Visible = true;
  form->Image4.load(2).Visible = true;
  form->Image1.load(1).Visible = true;
  state().HoleCount = 2;
  state().SpawnSlot = 1;
  state().ShotCount = 7;
  state().Rating = 55;
  form->mnuGameLiders.click();
  startGame();
  EXPECT_FALSE(form->Label5.Visible);
  EXPECT_FALSE(form->Frame2.Visible);
  EXPECT_FALSE(form->Image5.Visible);
  EXPECT_EQ(form->Image4.count(), 1);
  EXPECT_EQ(form->Image1.count(), 1);
  EXPECT_EQ(state().HoleCount, 0);
  EXPECT_EQ(state().SpawnSlot, 0);
  EXPECT_EQ(state().ShotCount, 0);
  EXPECT_EQ(state().Rating, 0);
  EXPECT_EQ(state().LiderPlace, 11);
  EXPECT_EQ(state().GameOn, -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form->Label2(i).Caption, "0");
  EXPECT_EQ(timersOn(), allOn);
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Custom);
  EXPECT_EQ(form->MouseIcon, form->Image2.Picture);
  EXPECT_EQ(form->MouseIconHotX, 15);
  EXPECT_EQ(form->MouseIconHotY, 15);
}

// The rating is hits times 1000 over seconds: 12.5 * 1000 / 50 = 250. HitScore is set at second
// 49, so the tick that ends the game must still count second 50 and refresh the score before it
// places the rating.
TEST_F(Lifecycle, AFiftySecondGameShowsItsLastSecondAndRatingThenEnds) {
  form->mnuGameTypeTime.click();
  startGame();
  clock.advance(49000);
  EXPECT_EQ(state().GameSeconds, 49);
  EXPECT_EQ(state().GameOn, -1);
  state().HitScore = 12.5f;  // as if the player had hit
  clock.advance(1000);
  EXPECT_EQ(form->Label2(3).Caption, "50");
  EXPECT_EQ(form->Label2(4).Caption, "250");
  EXPECT_EQ(state().GameOn, 0);
  EXPECT_EQ(state().LiderPlace, 1);
  EXPECT_EQ(state().LiderRat[1], 250);
  EXPECT_TRUE(form->Frame2.Visible);
  EXPECT_TRUE(form->Image5.Visible);
  // The last control in this list is the one in front.
  EXPECT_EQ(form->windowlessControls().back(), &form->Image5) << "the cover is in front";
  EXPECT_FALSE(form->Label5.Visible);
  EXPECT_EQ(form->activeControl(), &form->Text1(1));
  EXPECT_EQ(services.sounds.back(), services.info.folder + "/3.WAV");
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Default);

  // The end leaves the timers to stop themselves on their next tick.
  EXPECT_TRUE(form->Timer4.Enabled());
  // Three seconds give each timer the tick on which it sees that the game is over. GameSeconds
  // stays at 50, so the clock's closing tick counts nothing.
  clock.advance(3000);
  EXPECT_EQ(timersOn(), allOff);
  EXPECT_EQ(form->Timer2.Interval(), 1000);
  EXPECT_EQ(state().GameSeconds, 50);
}

// Without a hit the rating is 0, which beats no row, so LiderPlace keeps its 11 and there is no
// name box to focus.
TEST_F(Lifecycle, WithNoRowWonTheFocusGoesToTheOkButton) {
  startGame();
  form->MnuCancel1.click();
  EXPECT_EQ(state().LiderPlace, 11);
  EXPECT_EQ(form->activeControl(), &form->Command3);
}

// Two counters run side by side. IdleSeconds triggers the pause at 600 and goes back to 0 on
// continue, while GameSeconds keeps adding up, hence 1200 at the second pause. The minute spent
// paused counts for neither. The shot game is chosen because the 50-second game would end long
// before.
TEST_F(Lifecycle, TheGamePausesItselfSixHundredSecondsAfterTheStartAndAfterEachContinue) {
  form->mnuGameTypeShoot.click();
  startGame();
  clock.advance(599000);
  EXPECT_FALSE(paused());
  clock.advance(1000);
  EXPECT_TRUE(paused());
  EXPECT_EQ(state().IdleSeconds, 600);
  EXPECT_EQ(state().GameSeconds, 600);
  EXPECT_EQ(timersOn(), allOff);
  clock.advance(60000);
  EXPECT_EQ(state().GameSeconds, 600);
  form->Command2(0).click();
  EXPECT_EQ(state().IdleSeconds, 0);
  clock.advance(599000);
  EXPECT_FALSE(paused());
  clock.advance(1000);
  EXPECT_TRUE(paused());
  EXPECT_EQ(state().GameSeconds, 1200);
}

// After 1500 ms one second is counted and 500 ms are under way. Continuing starts a full new
// second, so the next count comes 1000 ms later; had the remainder been kept, it would come after
// 500 ms and the check at 999 ms would fail.
TEST_F(Lifecycle, APauseLosesThePartOfTheSecondAlreadyRun) {
  startGame();
  clock.advance(1500);
  EXPECT_EQ(state().GameSeconds, 1);
  form->keyEscape();
  EXPECT_TRUE(paused());
  clock.advance(500);
  form->keyEscape();
  EXPECT_FALSE(paused());
  clock.advance(999);
  EXPECT_EQ(state().GameSeconds, 1);
  clock.advance(1);
  EXPECT_EQ(state().GameSeconds, 2);
}

TEST_F(Lifecycle, PauseAndContinueSwitchTheTimersTheCoverAndThePointer) {
  startGame();
  form->Command1_Click();
  EXPECT_TRUE(paused());
  EXPECT_EQ(form->windowlessControls().back(), &form->Image5);
  EXPECT_EQ(timersOn(), allOff);
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Default);
  form->keyEnter();  // the default button of the pause panel
  EXPECT_FALSE(paused());
  EXPECT_EQ(timersOn(), allOn);
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Custom);
}

// HitScore is raised so that a wrongly entered result could show up in the table. The ratings and
// the number of sounds are noted before the pause and must be the same afterwards, because
// abandoning neither places the game nor plays the end cue.
TEST_F(Lifecycle, AbandoningKeepsTheGameOnScreenAndEntersNothing) {
  form->mnuGameTypeShoot.click();
  startGame();
  clock.advance(3000);
  state().ShotCount = 4;
  // The hole is added after the three seconds have run, since the sweeper would have removed it on
  // its tick at 3000 ms.
  form->Image4.load(1).Visible = true;
  state().HoleCount = 1;
  const int targets = form->Image1.count();  // spawned in these three seconds
  ASSERT_GT(targets, 1);
  state().HitScore = 30;
  const auto before = state().LiderRat;
  const size_t cues = services.sounds.size();
  form->keyEscape();
  form->Command2(1).click();
  EXPECT_EQ(state().GameOn, 0);
  EXPECT_EQ(state().ShotCount, 4);
  EXPECT_EQ(state().LiderPlace, 11);
  EXPECT_EQ(form->Image4.count(), 2);
  EXPECT_EQ(form->Image1.count(), targets);
  EXPECT_EQ(state().LiderRat, before);
  EXPECT_EQ(services.sounds.size(), cues);
  EXPECT_TRUE(form->Label5.Visible);
  EXPECT_FALSE(form->Image5.Visible);
  EXPECT_FALSE(form->Frame1.Visible);
  EXPECT_FALSE(form->Frame2.Visible);
  EXPECT_EQ(timersOn(), allOff);
  clock.advance(10000);
  EXPECT_EQ(form->Image4.count(), 2) << "the sweeper stopped with the game";
}

// Unloading takes the form out of the app's list but does not destroy it: the fixture still owns
// the object, so its State can be read here.
TEST_F(Lifecycle, ExitFromThePauseClosesTheProgramThroughItsShutDown) {
  startGame();
  form->keyEscape();
  form->Command2(2).click();
  EXPECT_FALSE(form->loaded());
  EXPECT_EQ(state().GameOn, 0);
  EXPECT_TRUE(app.forms().empty());
}

// Esc normally toggles the pause, but it is ignored while the window is minimised. Restoring
// leaves the pause in place, and so does a second round of minimising and restoring; only Esc in
// the normal state continues the game.
TEST_F(Lifecycle, MinimisingPausesARunningGameOnlyAndRestoringNeverResumes) {
  form->setWindowState(tk::WindowState::Minimized);
  EXPECT_FALSE(paused()) << "no game: nothing happens";
  form->setWindowState(tk::WindowState::Normal);

  startGame();
  form->setWindowState(tk::WindowState::Minimized);
  EXPECT_TRUE(paused());
  form->keyEscape();  // Esc while minimised does not continue
  EXPECT_TRUE(paused());
  form->setWindowState(tk::WindowState::Normal);
  EXPECT_TRUE(paused());
  form->setWindowState(tk::WindowState::Minimized);
  form->setWindowState(tk::WindowState::Normal);
  EXPECT_TRUE(paused());
  form->keyEscape();
  EXPECT_FALSE(paused());
}

TEST_F(Lifecycle, EscDoesNothingWhileIdleOrWithTheLeaderboardShown) {
  form->keyEscape();
  EXPECT_FALSE(form->Frame1.Visible);
  form->mnuGameLiders.click();
  form->keyEscape();
  EXPECT_FALSE(form->Frame1.Visible);
  EXPECT_TRUE(form->Frame2.Visible);
  startGame();
  form->MnuCancel1.click();
  form->keyEscape();
  EXPECT_FALSE(form->Frame1.Visible);
  EXPECT_TRUE(form->Frame2.Visible);
}

// The hole must outlive 2999 ms and go at 3000 ms, and HoleCount must drop together with the
// Image4 elements.
TEST_F(Lifecycle, TheSweeperClearsTheHolesEveryThreeSecondsOfPlay) {
  form->mnuGameTypeShoot.click();
  startGame();
  form->Image4.load(1).Visible = true;
  state().HoleCount = 1;
  clock.advance(2999);
  EXPECT_EQ(form->Image4.count(), 2);
  clock.advance(1);
  EXPECT_EQ(form->Image4.count(), 1);
  EXPECT_EQ(state().HoleCount, 0);
}

// The two seconds of play leave a time other than 0 in Label2(3), so the "0" after the restart
// proves a reset. The press at y 3900 falls on the panel's own surface near its bottom edge, where
// it opens the game menu.
TEST_F(Lifecycle, StartingFromTheLeaderboardMenuHidesThePanelAndZeroesTheScores) {
  startGame();
  clock.advance(2000);
  form->MnuCancel1.click();
  ASSERT_TRUE(form->Frame2.Visible);
  form->Frame2.press(tk::RightButton, 0, 50, 3900);
  ASSERT_EQ(lastPopup(), &form->mnuGame);
  startGame();
  EXPECT_FALSE(form->Frame2.Visible);
  EXPECT_FALSE(form->Image5.Visible);
  EXPECT_EQ(form->Label2(3).Caption, "0");
  startGame();  // a second start without any shot shows five zeros again
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form->Label2(i).Caption, "0");
}

// The menu item is held as a pointer to member, so one table can name items of a form that exists
// only once the test runs.
struct KindCase {
  tk::Menu Form1::*item;
  std::int16_t gameType;
  const char* caption;
};

// The window starts with the 50-second kind checked and the table ends with it, so each click
// really changes the kind. Exactly one of the three items may be checked after a click.
TEST_F(Lifecycle, TheGameKindCommandsSetTheChecksTheKindAndTheCaption) {
  for (KindCase c : {KindCase{&Form1::mnuGameTypeShoot, 0, "Зоркун 50 выстрелов"},
                     KindCase{&Form1::mnuGameTypeTarget, 1, "Зоркун 50 мишеней"},
                     KindCase{&Form1::mnuGameTypeTime, 2, "Зоркун 50 секунд"}}) {
    ((*form).*c.item).click();
    EXPECT_EQ(state().GameType, c.gameType);
    EXPECT_EQ(form->Caption, c.caption);
    EXPECT_EQ(form->mnuGameTypeShoot.Checked, c.gameType == 0);
    EXPECT_EQ(form->mnuGameTypeTarget.Checked, c.gameType == 1);
    EXPECT_EQ(form->mnuGameTypeTime.Checked, c.gameType == 2);
  }
}

// Sixty seconds is past the 50 at which a timed game ends, and well short of the 600 that would
// pause it.
TEST_F(Lifecycle, AShotOrTargetGameIsNotEndedByTheClock) {
  form->mnuGameTypeTarget.click();
  startGame();
  clock.advance(60000);
  EXPECT_EQ(state().GameOn, -1);
  EXPECT_EQ(state().GameSeconds, 60);
}

// 32767 is the largest signed 16-bit value, so one more tick has to leave it alone. The shot kind
// keeps the 50-second ending out of the way.
TEST_F(Lifecycle, TheClockStopsAtTheEdgeOfSixteenBitsInsteadOfWrapping) {
  form->mnuGameTypeShoot.click();
  startGame();
  state().GameSeconds = 32767;
  clock.advance(1000);
  EXPECT_EQ(state().GameSeconds, 32767);
}

}  // namespace
