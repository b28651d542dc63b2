// The main window: the layout, the minimum size, the right-button rules, the window options
// and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

// Exercises the main window around the game: its layout at given sizes, the memory of its
// placement, the menu and who may open it, the options for sound and staying on top, and closing.
// Sizes go in through platformPlacement, as if the user had dragged the frame; the form's Resize
// handler then lays out the controls and updates SizeFactor and the remembered placement in State.
// What the window asks of the system is read from the lists kept by the fake services, which
// several tests empty first because start-up or an earlier step has already added to them.
struct SizeCase {
  float w, h, factor;
};

TEST_F(MainWindow, SizeFactorGrowsWithTheFourthRootOfTheDiagonal) {
  // The factor is the fourth root of the diagonal over that of the 5000 x 5000 minimum. For 10000
  // x 10000 the ratio is 2, giving 1.1892071; 8000 x 6000 has a diagonal of 10000, a ratio of
  // about 1.414 and a factor of 1.0905077.
  for (SizeCase c : {SizeCase{5000, 5000, 1.0f}, SizeCase{8000, 6000, 1.0905077f}, SizeCase{10000, 10000, 1.1892071f},
                     SizeCase{20000, 20000, 1.4142135f}}) {
    resizeTo(c.w, c.h);
    EXPECT_EQ(state().SizeFactor, c.factor) << c.w << " x " << c.h;
  }
}

TEST_F(MainWindow, AWidthDraggedBelowTheMinimumSnapsBackWithTheNestedLayoutSeen) {
  resizeTo(8000, 6000);
  std::vector<float> widthsSeen;
  // The original handler is copied before it is replaced, so the wrapper can still run it. The
  // wrapper notes the width before the call, so the outer run records 4000 first; the handler then
  // sets the width to 5000, which raises the nested run that records 5000.
  auto layout = form->Resize;
  form->Resize = [&] {
    widthsSeen.push_back(form->Width());
    layout();
  };
  resizeTo(4000, 6000);
  EXPECT_EQ(form->Width(), 5000);
  EXPECT_EQ(widthsSeen, (std::vector<float>{4000, 5000}));
  // The outer run goes on with the current size, so everything follows the 5000 width.
  resizeTo(5000, 6000);  // exactly the minimum is left alone
  EXPECT_EQ(form->Width(), 5000);
  // Taken at a true 5000 width for comparison. The same factor after a drag to 4000 shows that the
  // outer layout run finished with the corrected width and did not overwrite the nested run's
  // results.
  const float factorAt5000 = state().SizeFactor;
  resizeTo(4000, 6000);
  EXPECT_EQ(state().SizeFactor, factorAt5000);
  EXPECT_EQ(form->Frame1.Left, (5000 - 2775) / 2.0f);
  EXPECT_EQ(form->Image5.Width, 5000);
  EXPECT_TRUE(form->Enabled());
}

// Both corrections happen in one drag, and the resulting 5000 x 5000 is the size at which the
// factor is exactly 1.
TEST_F(MainWindow, BothDimensionsHaveTheMinimum) {
  resizeTo(0, 0);
  EXPECT_EQ(form->Width(), 5000);
  EXPECT_EQ(form->Height(), 5000);
  EXPECT_EQ(state().SizeFactor, 1.0f);
}

// The insets are set before the resize so that the layout sees them. They leave a client area of
// 8880 x 6595: the bottom score row lies at 6595 - 255 = 6340, each row above is 255 higher, and
// Frame1 starts at (8880 - 2775) / 2 = 3052.5. Label5 is centred across but has only an eighth of
// the free height above it, 740.
TEST_F(MainWindow, LayoutStacksTheScorePanelFromTheBottomAndCentresThePanels) {
  form->setFrameInsets({60, 345, 60, 60});
  resizeTo(9000, 7000);
  const float sw = 9000 - 120, sh = 7000 - 405;
  ASSERT_EQ(form->ScaleWidth(), sw);
  for (auto* column : {&form->Label1, &form->Label2}) {
    EXPECT_EQ((*column)(4).Top, sh - 255);
    for (int k = 0; k < 4; ++k) EXPECT_EQ((*column)(k).Top, (*column)(k + 1).Top - 255) << k;
  }
  EXPECT_EQ(form->Label1(0).Left, 60);
  EXPECT_EQ(form->Label2(0).Left, 900);
  EXPECT_EQ(form->Frame1.Left, (sw - 2775) / 2);
  EXPECT_EQ(form->Frame1.Top, (sh - 1635) / 2);
  EXPECT_EQ(form->Frame2.Left, (sw - 3915) / 2);
  EXPECT_EQ(form->Frame2.Top, (sh - 3915) / 2);
  EXPECT_EQ(form->Label5.Left, (sw - 3735) / 2);
  EXPECT_EQ(form->Label5.Top, (sh - 675) / 8);
  EXPECT_EQ(form->Image5.Left, 0);
  EXPECT_EQ(form->Image5.Width, sw);
  EXPECT_EQ(form->Image5.Height, sh);
}

// The placement is stored by the layout, and only in the normal state, so a maximised or minimised
// size never replaces the one to return to.
TEST_F(MainWindow, PlacementIsRememberedOnlyInTheNormalState) {
  form->platformPlacement({1000, 2000, 9000, 7000});
  EXPECT_EQ(state().MeLeft, 1000);
  EXPECT_EQ(state().MeTop, 2000);
  EXPECT_EQ(state().MeWidth, 9000);
  EXPECT_EQ(state().MeHeight, 7000);
  form->setWindowState(tk::WindowState::Maximized);
  EXPECT_EQ(state().MeWidth, 9000);
  EXPECT_EQ(form->Image5.Width, services.screenW) << "the layout runs while maximised";
  form->setWindowState(tk::WindowState::Minimized);
  EXPECT_EQ(state().MeWidth, 9000);
  form->setWindowState(tk::WindowState::Normal);
  form->platformPlacement({1500, 2500, 9000, 7000});  // a move alone raises no layout
  EXPECT_EQ(state().MeLeft, 1000);
  // The changed width raises a layout, which also picks up the left edge moved earlier.
  form->platformPlacement({1500, 2500, 9600, 7000});
  EXPECT_EQ(state().MeLeft, 1500);
  EXPECT_EQ(state().MeWidth, 9600);
}

// The second window is loaded but never shown. The last check makes sure that the start-up width
// is not 7000 by chance, since the comparison before it would then prove nothing.
TEST_F(MainWindow, AHiddenWindowRemembersNoPlacement) {
  Form1 hidden(app);
  hidden.load();
  const float fromStartUp = hidden.State.MeWidth;
  hidden.setWidth(7000);
  EXPECT_EQ(hidden.State.MeWidth, fromStartUp);
  EXPECT_NE(fromStartUp, 7000);
}

TEST_F(MainWindow, TheGameMenuHoldsItsItemsInOrderWithTheDesignChecks) {
  std::vector<std::string> captions;
  std::vector<std::string> checked;
  for (tk::Menu* item : form->mnuGame.items()) {
    captions.push_back(item->Caption);
    if (item->Checked) checked.push_back(item->Caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Начать игру", "-", "50 секунд", "50 выстрелов", "50 мишеней", "-",
                                                "Таблица лидеров", "-", "Поверх остальных окон", "Звук", "-",
                                                "О Программе...", "-", "Выход"}));
  EXPECT_EQ(checked, (std::vector<std::string>{"50 секунд", "Поверх остальных окон", "Звук"}));
  EXPECT_FALSE(form->mnuGame.Visible);
  EXPECT_FALSE(form->MnuCancel.Visible);
}

// The surface name is used only in failure messages; the coordinates decide what is pressed.
struct RightPress {
  const char* surface;
  float x, y;
  bool menuWhenIdle;
};

TEST_F(MainWindow, ARightPressOpensTheMenuWhenIdleAndPausesARunningGame) {
  resizeTo(8000, 6000);
  // Points are taken a little inside each control, read after the resize because the layout has
  // moved them.
  const float labelX = form->Label1(2).Left + 10, labelY = form->Label1(2).Top + 10;
  const float valueX = form->Label2(4).Left + 10, valueY = form->Label2(4).Top + 10;
  const float inviteX = form->Label5.Left + 20, inviteY = form->Label5.Top + 20;
  for (RightPress c : {RightPress{"background", 4000, 3000, true}, RightPress{"caption", labelX, labelY, true},
                       RightPress{"value", valueX, valueY, true}, RightPress{"invitation", inviteX, inviteY, true}}) {
    services.popups.clear();
    press(tk::RightButton, c.x, c.y);
    EXPECT_EQ(lastPopup(), c.menuWhenIdle ? &form->mnuGame : nullptr) << c.surface;
  }
  // One popup is left from the last pass of the loop, so a count still at 1 means that the middle
  // button added none.
  press(tk::MiddleButton, 4000, 3000);
  EXPECT_EQ(services.popups.size(), 1u) << "the middle button does nothing";

  startGame();
  services.popups.clear();
  press(tk::RightButton, labelX, labelY);
  EXPECT_TRUE(form->Frame1.Visible);
  press(tk::RightButton, 4000, 3000);  // on the cover now
  EXPECT_TRUE(form->Frame1.Visible);
  EXPECT_TRUE(services.popups.empty());
}

// The panel is 3915 high, so an offset of 3900 touches its own surface below the rows. The name
// box takes the press for itself, and the list is emptied before it because lastPopup would still
// return the earlier menu.
TEST_F(MainWindow, WithTheLeaderboardShownOnlyThePanelOpensTheMenu) {
  form->mnuGameLiders.click();
  press(tk::RightButton, 300, 300);  // the cover
  EXPECT_TRUE(services.popups.empty());
  press(tk::RightButton, form->Frame2.Left + 60, form->Frame2.Top + 3900);  // the panel's own surface
  EXPECT_EQ(lastPopup(), &form->mnuGame);
  services.popups.clear();
  press(tk::RightButton, form->Frame2.Left + 700, form->Frame2.Top + 350);  // a name box
  EXPECT_TRUE(services.popups.empty());
}

// Each case brings a new window to one moment of play and then presses the menu key. GameOn is
// compared with its value just before the key, and Frame1 shows whether the key paused a running
// game or disturbed an existing pause.
TEST_F(MainWindow, TheMenuKeyOpensTheMenuWheneverNoGameRunsAndNeverPauses) {
  const struct {
    const char* moment;
    std::function<void(MainWindow&)> reach;
    bool menu;
    bool pausedAfter;
  } cases[] = {
      {"waiting for the first game", [](MainWindow&) {}, true, false},
      {"the leaderboard shown from the menu", [](MainWindow& t) { t.form->mnuGameLiders.click(); }, true, false},
      {"a game running", [](MainWindow& t) { t.startGame(); }, false, false},
      {"a game paused",
       [](MainWindow& t) {
         t.startGame();
         t.form->Command1_Click();
       },
       false, true},
      {"a game over, its table shown",
       [](MainWindow& t) {
         t.startGame();
         t.form->MnuCancel1_Click();
       },
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    // A new window is needed for each case, as the one before may have left a game running or
    // paused.
    open();
    c.reach(*this);
    const std::int16_t gameOn = state().GameOn;
    services.popups.clear();
    form->keyMenu();
    EXPECT_EQ(lastPopup(), c.menu ? &form->mnuGame : nullptr);
    EXPECT_EQ(state().GameOn, gameOn);
    EXPECT_EQ(form->Frame1.Visible, c.pausedAfter);
  }
}

// The option starts checked, so the first click must ask for false and the second for true, both
// for this form.
TEST_F(MainWindow, OnTopFollowsTheCheckAndTogglingTwiceRestoresIt) {
  services.onTop.clear();  // start-up applied the option once already
  form->MnuGameForvard.click();
  form->MnuGameForvard.click();
  ASSERT_EQ(services.onTop.size(), 2u);
  EXPECT_EQ(services.onTop[0], std::make_pair(static_cast<tk::Form*>(form.get()), false));
  EXPECT_EQ(services.onTop[1], std::make_pair(static_cast<tk::Form*>(form.get()), true));
  EXPECT_TRUE(form->MnuGameForvard.Checked);
}

// The sound starts checked: cue 2 is played, cue 1 falls in the muted stretch and leaves no entry,
// and cue 3 is heard again.
TEST_F(MainWindow, CuesPlayOnlyWithTheSoundCheckedFromTheProgramFolder) {
  form->PlaySound(2);
  form->MnuGameSound.click();
  form->PlaySound(1);
  form->MnuGameSound.click();
  form->PlaySound(3);
  EXPECT_EQ(services.sounds,
            (std::vector<std::string>{services.info.folder + "/2.WAV", services.info.folder + "/3.WAV"}));
}

// The window made by SetUp has already started with wave output present, so another is opened
// after the count is set to 0. The greyed item must also ignore a click, or the sound could be
// switched on with nothing to play it.
TEST_F(MainWindow, WithNoWaveOutputTheSoundItemIsUncheckedAndGreyed) {
  services.waveOutputs = 0;
  open();
  EXPECT_FALSE(form->MnuGameSound.Checked);
  EXPECT_FALSE(form->MnuGameSound.Enabled);
  form->MnuGameSound.click();
  EXPECT_FALSE(form->MnuGameSound.Checked);
  form->PlaySound(1);
  EXPECT_TRUE(services.sounds.empty());
}

// The button is hidden by its negative position and not by Visible, and Esc still reaches it
// through its Cancel flag to pause the game.
TEST_F(MainWindow, ThePauseButtonLiesOutOfSightAndIsStillTheCancelButton) {
  EXPECT_EQ(form->Command1.Left, -1012.5f);
  EXPECT_TRUE(form->Command1.Visible);
  EXPECT_TRUE(form->Command1.Cancel);
  startGame();
  form->keyEscape();
  EXPECT_TRUE(form->Frame1.Visible);
}

// The wrapper counts calls and hands cancel on to the real handler, so a refusal would show as a
// form still loaded. The close request after the exit must not run the shut-down again.
TEST_F(MainWindow, ClosingIsNeverRefusedAndShutsDownOnce) {
  int unloads = 0;
  auto shutDown = form->Unload;
  form->Unload = [&](int& cancel) {
    ++unloads;
    shutDown(cancel);
  };
  form->MnuGameExit.click();
  EXPECT_FALSE(form->loaded());
  form->platformCloseRequest();
  EXPECT_EQ(unloads, 1);
}

}  // namespace
