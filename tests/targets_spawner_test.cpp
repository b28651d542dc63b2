// The spawner: which slot a new target takes, the nine target arrays, every parameter drawn in
// its order, the start placement of each kind, the picture and size, the cue and the next
// interval; the limit of ten and the tick that finds no game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/form1_fixture.h"

namespace {

// The draw that makes RandomBetween(low, high) return `value`.
double drawFor(int low, int high, int value) { return (value - low + 0.5) / (high - low + 1); }
double signDraw(int sign) { return sign > 0 ? 0.25 : 0.75; }

// What one spawn tick draws, in the order it draws it. Speeds are signed: magnitude and sign
// are two draws.
struct Draws {
  int angle = 120;  // 0..360, sixtieths of a radian
  int stepSign = 1;
  int step = 10;                                // hundredths of a radian
  int radius = 50, centreX = 50, centreY = 50;  // percentages
  int speedX = 100, speedY = 80;
  int kind = 0;
  std::vector<int> place;  // the percentages the kind's start position uses
  int picture = 3;
  int interval = 400;
};

struct Spawner : MainWindow {
  void SetUp() override {
    MainWindow::SetUp();
    startGame();
  }

  // Hands the generator the draws of one spawn tick.
  void queue(const Draws& d) {
    auto& q = services.scriptedDraws;
    q.clear();
    q.push_back(drawFor(0, 360, d.angle));
    q.push_back(signDraw(d.stepSign));
    q.push_back(drawFor(5, 15, d.step));
    q.push_back(drawFor(1, 100, d.radius));
    q.push_back(drawFor(1, 100, d.centreX));
    q.push_back(drawFor(1, 100, d.centreY));
    for (int speed : {d.speedX, d.speedY}) {
      q.push_back(drawFor(50, 150, std::abs(speed)));
      q.push_back(signDraw(speed));
    }
    q.push_back(drawFor(0, 12, d.kind));
    for (int p : d.place) q.push_back(drawFor(1, 100, p));
    q.push_back(drawFor(0, 9, d.picture));
    q.push_back(drawFor(100, 1000, d.interval));
  }

  // One spawn tick with scripted draws; every one of them must be taken, and no other.
  int spawn(const Draws& d) {
    queue(d);
    const int queued = static_cast<int>(services.scriptedDraws.size());
    const int reseeds = services.randomizeCalls;
    form->Timer2_Timer();
    EXPECT_TRUE(services.scriptedDraws.empty()) << services.scriptedDraws.size() << " draws left over";
    EXPECT_EQ(services.randomizeCalls - reseeds, queued) << "a reseed before every draw, and no draw more";
    return state().SpawnSlot;
  }

  // A spawn with the real generator.
  int spawnAny() {
    form->Timer2_Timer();
    return state().SpawnSlot;
  }

  // What the motion tick leaves of a target that has shrunk away.
  void shrinkAway(int slot) {
    state().TargetHit(slot) = True;
    form->Image1(slot).Width = 0;
    form->Image1(slot).Height = 0;
    form->Image1(slot).Visible = false;
  }

  std::vector<int> bounds() {
    const GameState& s = state();
    return {s.TargetMove.ubound(),   s.TargetHit.ubound(),     s.TargetSpeedX.ubound(),
            s.TargetSpeedY.ubound(), s.TargetAngle.ubound(),   s.TargetAngleStep.ubound(),
            s.TargetRadius.ubound(), s.TargetCenterX.ubound(), s.TargetCenterY.ubound()};
  }

  std::vector<float> entries(int slot) {
    const GameState& s = state();
    return {static_cast<float>(s.TargetMove(slot)),
            static_cast<float>(s.TargetHit(slot)),
            s.TargetSpeedX(slot),
            s.TargetSpeedY(slot),
            s.TargetAngle(slot),
            s.TargetAngleStep(slot),
            s.TargetRadius(slot),
            s.TargetCenterX(slot),
            s.TargetCenterY(slot)};
  }
};

TEST_F(Spawner, ASpawnDrawsEveryParameterAndShowsAThirtyTwoPixelTargetInFront) {
  services.tppY = 12;  // each axis is 32 of its own pixels
  Draws d;
  d.angle = 360;
  d.stepSign = -1;
  d.step = 15;
  d.radius = 13;  // a percentage at which single precision would round the radius differently
  d.centreX = 25;
  d.centreY = 75;
  d.speedX = -150;
  d.speedY = 50;
  d.kind = 0;
  d.place = {40, 60};
  d.picture = 7;
  d.interval = 250;
  const size_t cues = services.sounds.size();
  ASSERT_EQ(spawn(d), 1);

  const GameState& s = state();
  EXPECT_EQ(s.TargetAngle(1), 6.0f);
  EXPECT_EQ(s.TargetAngleStep(1), -0.15f);
  EXPECT_EQ(s.TargetRadius(1), static_cast<float>(14000.0 / 6 * 13 / 100));
  EXPECT_EQ(s.TargetCenterX(1), 2000.0f);
  EXPECT_EQ(s.TargetCenterY(1), 4500.0f);
  EXPECT_EQ(s.TargetSpeedX(1), -150.0f);
  EXPECT_EQ(s.TargetSpeedY(1), 50.0f);
  EXPECT_EQ(s.TargetHit(1), False);
  EXPECT_EQ(s.TargetMove(1), 0);

  const tk::Image& t = form->Image1(1);
  EXPECT_EQ(t.Left, 3200.0f);
  EXPECT_EQ(t.Top, 3600.0f);
  EXPECT_EQ(t.Width, 480.0f);
  EXPECT_EQ(t.Height, 384.0f);
  EXPECT_EQ(t.Picture, form->Image3(7).Picture);
  EXPECT_TRUE(t.Stretch);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(form->windowlessControls().back(), &t) << "in front of the other pictures";
  ASSERT_EQ(services.sounds.size(), cues + 1);
  EXPECT_EQ(services.sounds.back(), services.info.folder + "/2.WAV");
  EXPECT_EQ(form->Timer2.Interval(), 250);
}

struct PlacementCase {
  const char* what;
  int kind, speedX, speedY;
  std::vector<int> place;
  bool reusedSlot;
  float left, top;
};

TEST_F(Spawner, EachKindStartsWhereItsGroupEntersAndOnlyANewElementIsPulledIn) {
  // Client area 8000 x 6000; a new element still has the template's 480 x 480 when placed.
  const double angle = static_cast<float>(100 / 60.0), radius = static_cast<float>(14000.0 / 6);
  const float circleLeft = static_cast<float>(8000.0 + radius * std::cos(angle));
  const float circleTop = static_cast<float>(6000.0 + radius * std::sin(angle));
  const PlacementCase cases[] = {
      {"standing", 0, 60, 60, {40, 60}, false, 3200, 3600},
      {"standing at 100 % is pulled in", 0, 60, 60, {100, 100}, false, 7520, 5520},
      {"standing at 100 % in a reused slot starts outside", 0, 60, 60, {100, 100}, true, 8000, 6000},
      {"wrapping rightwards", 1, 120, -90, {100}, false, 0, 5520},
      {"shuttling leftwards", 2, -120, 90, {10}, false, 8000, 600},
      {"wrapping downwards", 3, -90, 60, {100}, false, 7520, 0},
      {"shuttling upwards", 4, 90, -60, {30}, false, 2400, 6000},
      {"diagonal, steeper, upwards", 5, 60, -130, {100}, false, 8000, 6000},
      {"diagonal, flatter, leftwards", 8, -130, 60, {100}, false, 8000, 6000},
      {"diagonal, equal speeds, leftwards", 6, -70, 70, {25}, false, 8000, 1500},
      {"diagonal, equal speeds, rightwards", 7, 70, -70, {25}, false, 0, 1500},
      {"circling, its corner on the circle", 12, 60, 60, {}, false, circleLeft, circleTop},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    startGame();  // a fresh set of slots
    if (c.reusedSlot) {
      spawnAny();
      shrinkAway(1);
    }
    Draws d;
    d.kind = c.kind;
    d.speedX = c.speedX;
    d.speedY = c.speedY;
    d.place = c.place;
    d.angle = 100;
    d.radius = d.centreX = d.centreY = 100;  // a circle round the bottom-right corner
    ASSERT_EQ(spawn(d), 1);
    EXPECT_EQ(form->Image1(1).Left, c.left);
    EXPECT_EQ(form->Image1(1).Top, c.top);
    EXPECT_EQ(form->Image1(1).Width, 480.0f);
  }
}

TEST_F(Spawner, TheLowestHiddenSlotIsReusedAndANewElementKeepsTheEntriesOfTheOthers) {
  for (int i = 0; i < 3; ++i) spawnAny();
  shrinkAway(1);
  shrinkAway(3);
  const std::vector<float> second = entries(2);

  Draws d;
  d.kind = 4;
  d.speedY = -60;
  d.place = {50};
  ASSERT_EQ(spawn(d), 1);
  EXPECT_EQ(form->Image1.count(), 4) << "no new element while a slot is free";
  EXPECT_EQ(bounds(), std::vector<int>(9, 3));
  EXPECT_EQ(state().TargetHit(1), False);
  EXPECT_TRUE(form->Image1(1).Visible);
  EXPECT_EQ(form->windowlessControls().back(), &form->Image1(1)) << "brought in front of the later slots";
  EXPECT_EQ(form->Image1(1).Width, 480.0f);
  EXPECT_EQ(form->Image1(1).Height, 480.0f);
  EXPECT_EQ(entries(2), second);
  EXPECT_FALSE(form->Image1(3).Visible);

  EXPECT_EQ(spawnAny(), 3);
  const std::vector<float> first = entries(1), third = entries(3);
  EXPECT_EQ(spawnAny(), 4);
  EXPECT_EQ(form->Image1.count(), 5);
  EXPECT_EQ(bounds(), std::vector<int>(9, 4));
  EXPECT_EQ(entries(1), first);
  EXPECT_EQ(entries(2), second);
  EXPECT_EQ(entries(3), third);
}

TEST_F(Spawner, TheFirstSpawnAfterClearingTheTargetsLeavesTheArraysAtOneElement) {
  for (int i = 0; i < 5; ++i) spawnAny();
  startGame();  // clears the pictures, not the arrays
  ASSERT_EQ(form->Image1.count(), 1);
  ASSERT_EQ(bounds(), std::vector<int>(9, 5));
  EXPECT_EQ(spawnAny(), 1);
  EXPECT_EQ(form->Image1.count(), 2);
  EXPECT_EQ(bounds(), std::vector<int>(9, 1));
}

TEST_F(Spawner, WithTenBusySlotsATickSpawnsNothingAndKeepsItsInterval) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(spawnAny(), i + 1);
  state().TargetHit(4) = True;  // hit but still shrinking: busy
  const int interval = form->Timer2.Interval();
  const size_t cues = services.sounds.size();
  const int reseeds = services.randomizeCalls;
  form->Timer2_Timer();
  EXPECT_EQ(form->Image1.count(), 11);
  EXPECT_EQ(form->Timer2.Interval(), interval);
  EXPECT_EQ(services.sounds.size(), cues);
  EXPECT_EQ(services.randomizeCalls, reseeds) << "nothing drawn";
  EXPECT_EQ(bounds(), std::vector<int>(9, 10));

  shrinkAway(4);
  EXPECT_EQ(spawnAny(), 4);
}

TEST_F(Spawner, TheFirstTargetComesASecondAfterTheStartAndTheNextAfterTheIntervalDrawn) {
  Draws first;
  first.place = {50, 50};
  first.interval = 300;
  queue(first);  // only the spawner draws, so the first tick takes these
  clock.advance(999);
  EXPECT_EQ(form->Image1.count(), 1);
  clock.advance(1);
  EXPECT_EQ(form->Image1.count(), 2);
  EXPECT_TRUE(services.scriptedDraws.empty());
  EXPECT_EQ(form->Timer2.Interval(), 300);
  clock.advance(299);
  EXPECT_EQ(form->Image1.count(), 2);
  clock.advance(1);
  EXPECT_EQ(form->Image1.count(), 3);
}

TEST_F(Spawner, ATickAfterTheGameEndedSwitchesTheSpawnerOffAndSpawnsNothing) {
  Draws d;
  d.place = {50, 50};
  d.interval = 700;
  spawn(d);
  form->MnuCancel1.click();  // the end of a game leaves the timer running
  ASSERT_TRUE(form->Timer2.Enabled());
  const size_t cues = services.sounds.size();
  clock.advance(700);
  EXPECT_FALSE(form->Timer2.Enabled());
  EXPECT_EQ(form->Timer2.Interval(), 1000);
  EXPECT_EQ(form->Image1.count(), 2);
  EXPECT_EQ(services.sounds.size(), cues);
}

}  // namespace
