// A long soak in virtual time: many games of every kind with random presses on every surface,
// resizes, pauses by every path, minimising, the leaderboard, names typed, and the program
// closed and opened again between games. After every event the game's invariants must hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form7.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace {

// Text that is not a number makes atoi return 0, which is raised to 1, so the soak plays at least
// one game.
int soakGames() {
  if (const char* n = std::getenv("ZORKUN_SOAK_GAMES")) return std::max(1, std::atoi(n));
  return 2000;
}

class Soak {
 public:
  // The settings file goes to the fake's own program folder, fresh for every run: two builds
  // soaking with the same seed at once never share it.
  explicit Soak(unsigned seed) : rng_(seed) { open(); }
  ~Soak() { form_.reset(); }

  int gamesStarted = 0;
  int gamesFinished = 0;  // played to the leaderboard
  int restarts = 0;

  void step() {
    // Noted before the clock moves, so a game that ends by its timer counts as finished just like
    // one ended by the event below.
    const bool wasOn = form_->State.GameOn != 0;
    // Time is checked apart from the event, so a broken invariant is traced to the right one of
    // the two.
    clock_.advance(pick(0, 250));
    check("time");
    // Per thousand: mostly shooting, now and then everything else a player does.
    const int roll = pick(0, 999);
    if (roll < 600) {
      leftPress();
    } else if (roll < 610) {
      rightPress();
    } else if (roll < 620) {
      form_->keyEscape();
      check("Esc");
    } else if (roll < 700) {
      form_->keyEnter();
      check("Enter");
    } else if (roll < 720) {
      resize();
    } else if (roll < 725) {
      minimiseAndMaybeRestore();
    } else if (roll < 760) {
      chooseFromMenu();
    } else if (roll < 860) {
      pauseButton();
    } else if (roll < 900) {
      typeName();
    } else if (roll < 920) {
      if (form_->Frame2.shown()) form_->Command3.click();
      check("OK");
    } else if (roll < 921 && pick(0, 4) == 0) {
      // Reached on roll 920 with one chance in five, about once in 5000 steps. The other four
      // times that roll falls through to the start branch.
      restart();
    } else if (form_->State.GameOn == 0) {
      startGame();
    }
    // Counts only the change from running to stopped with the leaderboard visible, so an abandoned
    // game is left out and one leaderboard is not counted twice.
    if (form_ && form_->loaded() && wasOn && form_->State.GameOn == 0 && form_->Frame2.Visible) ++gamesFinished;
  }

 private:
  // Both ends are included, and lo must not exceed hi; that is why callers check that an array
  // holds more than its template before picking from 1.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void open() {
    // The new form is built before the assignment destroys the old one. Both use the same app_ and
    // services_, so the program reopens in the surroundings it left.
    form_ = std::make_unique<Form1>(app_);
    form_->load();
    form_->show();
    check("open");
  }

  void restart() {
    form_->unload();
    ASSERT_FALSE(form_->loaded());
    open();
    ++restarts;
  }

  void startGame() {
    tk::Menu* kinds[] = {&form_->mnuGameTypeShoot, &form_->mnuGameTypeTarget, &form_->mnuGameTypeTime};
    kinds[pick(0, 2)]->click();
    form_->mnuGameStart.click();
    ++gamesStarted;
    check("start");
  }

  void leftPress() {
    Form1& f = *form_;
    // The range goes 500 units past every edge, so some presses miss the window altogether. An aim
    // of 3, or one with nothing to aim at, keeps this random point.
    float x = static_cast<float>(pick(-500, static_cast<int>(f.ScaleWidth()) + 500));
    float y = static_cast<float>(pick(-500, static_cast<int>(f.ScaleHeight()) + 500));
    // Aim at a target, a hole or a score label now and then, as a player would.
    int aim = pick(0, 3);
    if (aim == 0 && f.Image1.count() > 1) {
      const tk::Image& t = f.Image1(pick(1, f.Image1.count() - 1));
      x = t.Left + t.Width / 2, y = t.Top + t.Height / 2;
    } else if (aim == 1 && f.Image4.count() > 1) {
      const tk::Image& h = f.Image4(pick(1, f.Image4.count() - 1));
      x = h.Left + 10, y = h.Top + 10;
    } else if (aim == 2) {
      const tk::Label& l = pick(0, 1) ? f.Label1(pick(0, 4)) : f.Label2(pick(0, 4));
      x = l.Left + 5, y = l.Top + 5;
    }
    f.press(tk::LeftButton, pick(0, 7), x, y);
    check("left press");
  }

  void rightPress() {
    form_->press(tk::RightButton, 0, static_cast<float>(pick(0, 8000)), static_cast<float>(pick(0, 6000)));
    check("right press");
  }

  void resize() {
    // The user drags a normal window only; below the minimum too: the layout puts it right.
    if (form_->WindowState() != tk::WindowState::Normal) return;
    // Sizes start at 1000, far below the 5000 by 5000 that must hold once the layout has reacted.
    form_->platformPlacement({static_cast<float>(pick(-2000, 8000)), static_cast<float>(pick(-2000, 6000)),
                              static_cast<float>(pick(1000, 20000)), static_cast<float>(pick(1000, 16000))});
    check("resize");
    EXPECT_GE(form_->Width(), 5000);
    EXPECT_GE(form_->Height(), 5000);
  }

  void minimiseAndMaybeRestore() {
    form_->setWindowState(pick(0, 1) ? tk::WindowState::Minimized : tk::WindowState::Maximized);
    check("minimise");
    // One time in four the window stays minimised or maximised, so later events meet it in that
    // state.
    if (pick(0, 3) != 0) {
      form_->setWindowState(tk::WindowState::Normal);
      check("restore");
    }
  }

  void chooseFromMenu() {
    services_.popups.clear();
    form_->press(tk::RightButton, 0, form_->Label5.Left + 10, form_->Label5.Top + 10);
    // Where the first press brings no menu and the leaderboard is up, a second try goes to the
    // leaderboard's own frame. If that fails too, nothing is chosen.
    if (services_.popups.empty() && form_->Frame2.shown())
      form_->Frame2.press(tk::RightButton, 0, 50, form_->Frame2.Height - 60);
    if (services_.popups.empty()) return;
    const auto& items = form_->mnuGame.items();
    tk::Menu* item = items[static_cast<size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    // Exit is not clicked here: one pick in ten goes through restart(), which also reopens the
    // program, and the rest do nothing.
    if (item == &form_->MnuGameExit) {
      if (pick(0, 9) == 0) restart();
      return;
    }
    // This path bypasses startGame(), so the game has to be counted here for the loop in the test
    // to come to its end.
    if (item == &form_->mnuGameStart) ++gamesStarted;
    item->click();
    if (form_->About && form_->About->loaded()) form_->About->keyEscape();
    check(item->Name.c_str());
  }

  void pauseButton() {
    if (!form_->Frame1.shown()) return;
    // Mostly continue; abandon now and then; leave the program rarely.
    const int roll = pick(0, 49);
    // Of 50 rolls, 0 leaves the program, 1 to 5 abandon the game and 6 to 49 continue it.
    const int b = roll == 0 ? 2 : roll < 6 ? 1 : 0;
    if (b == 2) {
      form_->Command2(2).click();
      open();
      ++restarts;
      return;
    }
    form_->Command2(b).click();
    check("pause panel");
  }

  void typeName() {
    Form1& f = *form_;
    int row = f.State.LiderPlace;
    // LiderPlace names the row open for typing; outside 1 to 10 there is none, and Text1 must not
    // be indexed with it.
    if (row < 1 || row > 10 || !f.Frame2.shown()) return;
    static const char* names[] = {"Вася", "", "Ж", "Анна-Мария", "x y", "Зоркун"};
    f.Text1(row).userEdit(names[pick(0, 5)]);
    EXPECT_EQ(f.State.CurName, f.Text1(row).Text());
    check("name");
  }

  // An ASSERT leaves only this function, not the soak; the test's loop looks for a fatal failure
  // after each step and stops there.
  void check(const char* after) {
    Form1& f = *form_;
    if (!f.loaded()) return;
    const GameState& s = f.State;
    SCOPED_TRACE(after);
    // ShotCount stays at 32767 while hits and misses may still grow, so the sum is compared only
    // below that limit.
    if (s.ShotCount < 32767) {
      ASSERT_EQ(s.ShotCount, s.HitCount + s.MissCount);
    }
    // Holes can be swept away during a game while shots stay counted, so the two need not be
    // equal.
    ASSERT_LE(s.HoleCount, s.ShotCount);
    ASSERT_EQ(f.Image4.count(), s.HoleCount + 1) << "holes are exactly 1..HoleCount";
    const int targets = f.Image1.count() - 1;
    ASSERT_LE(targets, 10);
    // With element 0 as the template, the highest index equals the number of targets only if no
    // slot in between is empty.
    ASSERT_EQ(f.Image1.ubound(), targets) << "target elements are contiguous";
    for (const auto* arr : {&s.TargetSpeedX, &s.TargetSpeedY, &s.TargetAngle, &s.TargetAngleStep, &s.TargetRadius,
                            &s.TargetCenterX, &s.TargetCenterY})
      ASSERT_GE(arr->ubound(), targets);
    ASSERT_GE(s.TargetMove.ubound(), targets);
    ASSERT_GE(s.TargetHit.ubound(), targets);
    ASSERT_LE(s.IdleSeconds, s.GameSeconds);
    ASSERT_LE(s.IdleSeconds, 600);
    // Rows 1 to 10 must not increase from one to the next; the loop stops at 9 because it also
    // reads i + 1.
    for (int i = 1; i < 10; ++i) ASSERT_GE(s.LiderRat[i], s.LiderRat[i + 1]) << "row " << i;
    if (s.GameOn == 0) {
      ASSERT_NE(f.MousePointer, tk::MousePointer::Custom);
    }
  }

  std::mt19937 rng_;
  tk::FakeServices services_;
  tk::VirtualClock clock_;
  tk::App app_{services_, clock_};
  // Declared last, so it is destroyed before the app, clock and services it runs on.
  std::unique_ptr<Form1> form_;
};

TEST(Soak, ThousandsOfRandomEventsKeepTheInvariants) {
  // A fixed seed repeats the same random choices on each run of a build, so a failure can be
  // reproduced.
  Soak soak(20261222);
  const int games = soakGames();
  // The step limit, 4,000,000 for the default 2000 games, ends the loop if games stop starting;
  // the first check below then fails instead of the test hanging.
  for (long steps = 0; soak.gamesStarted < games && steps < 2000L * games; ++steps) {
    soak.step();
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GE(soak.gamesStarted, games);
  EXPECT_GT(soak.restarts, 0);
  EXPECT_GT(soak.gamesFinished, games / 4) << "most games are played to the leaderboard";
  std::printf("soak: %d games started, %d played to the leaderboard, %d restarts\n", soak.gamesStarted,
              soak.gamesFinished, soak.restarts);
}

}  // namespace
