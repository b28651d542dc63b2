// A game from start to end: the start command, the pause and its three ways out, the end of a
// game, the game clock and the bullet-hole sweeper.
#include "app/form1.h"
#include "game/game_kind.h"
#include "game/int16.h"

namespace {
constexpr std::int16_t kIdleLimit = 600;  // seconds without a continue before the game pauses itself

// The four timers go on and off together, always in this order.
void switchTimers(Form1& f, bool on) {
  for (tk::Timer* t : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4}) t->setEnabled(on);
}

// During play the pointer is the aiming cursor, Image2's picture with its hot spot at (15, 15).
void aimingCursor(Form1& f) {
  f.MouseIcon = f.Image2.Picture;
  f.MouseIconHotX = 15;
  f.MouseIconHotY = 15;
  f.MousePointer = tk::MousePointer::Custom;
}
}  // namespace

void Form1::mnuGameStart_Click() { startGame(); }
void Form1::Command1_Click() { togglePause(); }
void Form1::MnuCancel1_Click() { endGame(); }
void Form1::Timer3_Timer() { countGameSecond(); }
void Form1::Timer4_Timer() { sweepHoles(); }

void Form1::Command2_Click(int index) {
  switch (index) {
    case 0:
      continueGame();
      break;
    case 1:
      abandonGame();
      break;
    case 2:
      exitFromPause();
      break;
    default:
      break;
  }
}

void Form1::startGame() {
  Label5.Visible = false;
  Frame2.Visible = false;
  Image5.Visible = false;
  ClearHoles();
  ClearTargets();
  State.ShotCount = 0;
  State.MissCount = 0;
  State.HitCount = 0;
  State.GameSeconds = 0;
  State.IdleSeconds = 0;
  State.LiderPlace = 11;
  State.Rating = 0;
  State.HitScore = 0;
  State.MissScore = 0;
  ShowScore();
  State.GameOn = True;
  switchTimers(*this, true);
  aimingCursor(*this);
}

// Pauses a running game, or continues a paused one unless the window is minimised.
void Form1::togglePause() {
  if (State.GameOn != True) return;
  if (!Frame1.Visible) {
    MousePointer = tk::MousePointer::Default;
    switchTimers(*this, false);
    Image5.Visible = true;
    Image5.bringToFront();
    Frame1.Visible = true;
  } else if (WindowState() != tk::WindowState::Minimized) {
    continueGame();
  }
}

void Form1::continueGame() {
  switchTimers(*this, true);
  State.IdleSeconds = 0;
  aimingCursor(*this);
  Image5.Visible = false;
  Frame1.Visible = false;
}

// The counters, targets and holes stay as they were; no leaderboard, no cue.
void Form1::abandonGame() {
  State.GameOn = False;
  MousePointer = tk::MousePointer::Default;
  switchTimers(*this, false);
  Label5.Visible = true;
  Image5.Visible = false;
  Frame1.Visible = false;
}

void Form1::exitFromPause() {
  State.GameOn = False;
  switchTimers(*this, false);
  unload();
}

// The timers are left running: each stops itself on its next tick.
void Form1::endGame() {
  State.GameOn = False;
  MousePointer = tk::MousePointer::Default;
  PlaceInLiders();
  Image5.Visible = true;
  Image5.bringToFront();
  Frame2.Visible = true;
  if (State.LiderPlace <= 10) {
    if (State.LiderPlace >= 1 && Text1(State.LiderPlace).Visible) Text1(State.LiderPlace).setFocus();
  } else if (Command3.Visible) {
    Command3.setFocus();
  }
  PlaySound(3);
}

// The game clock: the 50th second ends a 50-second game; a game left running too long pauses.
void Form1::countGameSecond() {
  if (State.GameOn != True) {
    Timer3.setEnabled(false);
    return;
  }
  increment(State.GameSeconds);
  increment(State.IdleSeconds);
  ShowScore();
  if (gameKind(State) == GameKind::Seconds && State.GameSeconds == kGameLength)
    endGame();
  else if (State.IdleSeconds == kIdleLimit)
    togglePause();
}

void Form1::sweepHoles() {
  if (State.GameOn == True)
    ClearHoles();
  else
    Timer4.setEnabled(false);
}

void Form1::ClearHoles() {
  for (int i = Image4.count() - 1; i >= 1; --i) Image4.unload(i);
  State.HoleCount = 0;
}

void Form1::ClearTargets() {
  for (int i = Image1.count() - 1; i >= 1; --i) Image1.unload(i);
  State.SpawnSlot = 0;
}
