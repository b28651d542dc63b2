// The leaderboard: placing a finished game, the won row's marking and naming, showing the
// table from the menu and closing it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

using Ratings = std::array<std::int16_t, 10>;

// Checks how a finished game enters the ten-row table and how the panel's rows follow it. Most
// tests fill the table, set Rating and LiderPlace by hand in place of a played game, and call
// PlaceInLiders, which reads CurName and Rating and writes LiderPlace, LiderRat and LiderName. The
// rows are numbered from 1, and a LiderPlace of 11 means that no row was won. One test goes
// through a real game instead, to show which rating is entered.
struct PlaceCase {
  const char* what;
  Ratings table;
  std::int16_t rating;
  std::int16_t place;  // 11 for no row
  Ratings after;
};

// Ten equal rows show the strict comparison at its sharpest: 100 wins nothing, while 101 climbs
// all the way to row 1.
constexpr Ratings kDefault{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr Ratings kSteps{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};

struct Leaderboard : MainWindow {
  // Arrays here start at 0 and table rows at 1, hence the shift. The names carry the row number,
  // so after an insertion a pushed-down row can be recognised: row i must then hold the name "row"
  // plus i - 1.
  void fill(const Ratings& table) {
    for (int i = 1; i <= 10; ++i) {
      state().LiderRat[i] = table[i - 1];
      state().LiderName[i] = "row" + std::to_string(i);
    }
  }
  Ratings ratings() {
    Ratings r{};
    for (int i = 1; i <= 10; ++i) r[i - 1] = state().LiderRat[i];
    return r;
  }
  // Every row white and locked but the won one, green and editable; the controls show the table.
  void expectMarked(std::int16_t place, const char* what) {
    // A place of 11 matches no i, so the same loop then expects all ten rows to be white and
    // locked.
    for (int i = 1; i <= 10; ++i) {
      const tk::Colour want = i == place ? tk::colours::Green : tk::colours::White;
      EXPECT_EQ(form->Text1(i).BackColor, want) << what << " row " << i;
      EXPECT_EQ(form->Label3(i).BackColor, want) << what << " row " << i;
      EXPECT_EQ(form->Label4(i).BackColor, want) << what << " row " << i;
      EXPECT_EQ(form->Text1(i).Locked, i != place) << what << " row " << i;
      EXPECT_EQ(form->Text1(i).Text(), state().LiderName[i]) << what;
      EXPECT_EQ(form->Label4(i).Caption, std::to_string(state().LiderRat[i])) << what;
    }
  }
};

// The search climbs from row 10 and stops at the first rating that is not lower. With 700 over the
// stepped table it passes 100 to 600, stops at the 700 in row 4 and takes row 5, and the old 100
// drops off the end. In the unsorted table 300 stops below the 400 in row 4, although rows 1 to 3
// hold smaller values.
TEST_F(Leaderboard, AGameTakesTheRowItBeatsStrictlyAndPushesTheRestDown) {
  const std::vector<PlaceCase> cases{
      {"101 over the default table", kDefault, 101, 1, {101, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
      {"equal to row 10", kDefault, 100, 11, kDefault},
      {"tie with row 4 stays below it", kSteps, 700, 5, {1000, 900, 800, 700, 700, 600, 500, 400, 300, 200}},
      {"above every row", kSteps, 5000, 1, {5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
      {"between rows 9 and 10", kSteps, 150, 10, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}},
      {"negative",
       {50, 0, -10, -20, -30, -40, -50, -60, -70, -80},
       -15,
       4,
       {50, 0, -10, -15, -20, -30, -40, -50, -60, -70}},
      {"below a negative row 10", {5, 4, 3, 2, 1, 0, -1, -2, -3, -4}, -5, 11, {5, 4, 3, 2, 1, 0, -1, -2, -3, -4}},
      {"out of order: climbs to the first row from the bottom that is not lower",
       {100, 200, 50, 400, 10, 10, 10, 10, 10, 10},
       300,
       5,
       {100, 200, 50, 400, 300, 10, 10, 10, 10, 10}},
  };
  for (const PlaceCase& c : cases) {
    fill(c.table);
    state().CurName = "Вася";
    // Each case leaves its own place behind, so the value that a game start would set is put back
    // first.
    state().LiderPlace = 11;
    state().Rating = c.rating;
    form->PlaceInLiders();
    EXPECT_EQ(state().LiderPlace, c.place) << c.what;
    EXPECT_EQ(ratings(), c.after) << c.what;
    if (c.place <= 10) {
      EXPECT_EQ(state().LiderName[c.place], "Вася") << c.what;
      // The rows below keep their names in their new places.
      for (int i = c.place + 1; i <= 10; ++i) EXPECT_EQ(state().LiderName[i], "row" + std::to_string(i - 1)) << c.what;
    }
    expectMarked(c.place, c.what);
  }
}

// 850 passes the 800 in row 3 and stops at the 900 in row 2. The empty name is entered as it is,
// with no substitute.
TEST_F(Leaderboard, AnEmptyCurrentNameEntersAnEmptyName) {
  fill(kSteps);
  state().CurName.clear();
  state().LiderPlace = 11;
  state().Rating = 850;
  form->PlaceInLiders();
  EXPECT_EQ(state().LiderPlace, 3);
  EXPECT_EQ(state().LiderName[3], "");
  EXPECT_EQ(form->Text1(3).Text(), "");
}

// Each userEdit passes the whole text so far, as a box would hold it after each key. Row 5 shows
// "row4" because the new entry in row 3 pushed it down, and its locked box must refuse the edit.
TEST_F(Leaderboard, TypingInTheWonRowNamesItAndThePlayerKeyByKey) {
  fill(kSteps);
  state().LiderPlace = 11;
  state().Rating = 850;
  form->PlaceInLiders();
  ASSERT_EQ(state().LiderPlace, 3);
  for (const char* typed : {"П", "Пе", "Пет", "Петя"}) {
    form->Text1(3).userEdit(typed);
    EXPECT_EQ(state().LiderName[3], typed);
    EXPECT_EQ(state().CurName, typed);
  }
  form->Text1(5).userEdit("чужой");  // locked
  EXPECT_EQ(state().LiderName[5], "row4");
  form->Text1(3).userEdit("");
  EXPECT_EQ(state().CurName, "");

  // The next entry carries the name typed last.
  form->Text1(3).userEdit("Петя");
  state().LiderPlace = 11;
  state().Rating = 999;
  // 999 beats the 850 and the 900 but not the 1000, so it lands in row 2, above the first entry.
  form->PlaceInLiders();
  EXPECT_EQ(state().LiderPlace, 2);
  EXPECT_EQ(state().LiderName[2], "Петя");
}

// Opening the table from the menu locks even the row won before, though it stays green. The late
// edit therefore leaves the empty name entered with the game.
TEST_F(Leaderboard, ShownFromTheMenuTheTableIsReadOnlyAndKeepsItsColours) {
  fill(kSteps);
  state().LiderPlace = 11;
  state().Rating = 850;
  form->PlaceInLiders();
  form->Command3.click();
  form->mnuGameLiders.click();
  EXPECT_TRUE(form->Frame2.Visible);
  EXPECT_TRUE(form->Image5.Visible);
  EXPECT_EQ(form->windowlessControls().back(), &form->Image5);
  EXPECT_FALSE(form->Label5.Visible);
  EXPECT_EQ(form->Text1(3).BackColor, tk::colours::Green);
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(form->Text1(i).Locked) << i;
  form->Text1(3).userEdit("поздно");
  EXPECT_EQ(state().LiderName[3], "");

  form->Command3.click();
  EXPECT_FALSE(form->Frame2.Visible);
  EXPECT_FALSE(form->Image5.Visible);
  EXPECT_TRUE(form->Label5.Visible);
}

// Before the first game LiderPlace is 0, not 11; neither is a row number, so no box is unlocked.
TEST_F(Leaderboard, BeforeAnyGameNoRowIsWonAndNoneCanBeEdited) {
  EXPECT_EQ(state().LiderPlace, 0);
  form->mnuGameLiders.click();
  form->Text1(1).userEdit("x");
  EXPECT_EQ(form->Text1(1).Text(), "Зоркун");
}

TEST_F(Leaderboard, AGameEndedFromPlayLandsInTheTableWithTheFocusInTheWonRow) {
  fill(kDefault);
  form->mnuGameTypeShoot.click();
  startGame();
  clock.advance(4000);
  // The hit is set after the last score update, so the rating is still 0 when the game ends. In
  // the second game ShowScore runs first and works out 1 * 1000 / 4 = 250, which beats the rows of
  // 100.
  state().HitScore = 1.0f;  // 1 / 4 s -> 250
  form->MnuCancel1.click();
  EXPECT_EQ(state().Rating, 0) << "the rating is the one the panel showed last";
  EXPECT_EQ(state().LiderPlace, 11);

  startGame();
  clock.advance(4000);
  state().HitScore = 1.0f;
  form->ShowScore();
  form->MnuCancel1.click();
  EXPECT_EQ(state().Rating, 250);
  EXPECT_EQ(state().LiderPlace, 1);
  EXPECT_EQ(form->activeControl(), &form->Text1(1));
  EXPECT_FALSE(form->Text1(1).Locked);
}

}  // namespace
