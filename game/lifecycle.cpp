// A game from start to end: the start command, the pause and its three ways out, the end of a
// game, the game clock and the bullet-hole sweeper.
#include "app/form1.h"
#include "game/int16.h"

namespace {
constexpr std::int16_t kGameLength = 50;
constexpr std::int16_t kIdleLimit = 600;  // seconds without a continue before the game pauses itself
}  // namespace

void Form1::mnuGameStart_Click() {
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
  Timer1.setEnabled(true);
  Timer2.setEnabled(true);
  Timer3.setEnabled(true);
  Timer4.setEnabled(true);
  MouseIcon = Image2.Picture;
  MouseIconHotX = 15;
  MouseIconHotY = 15;
  MousePointer = tk::MousePointer::Custom;
}

void Form1::Command1_Click() {
  if (State.GameOn != True) return;
  if (!Frame1.Visible) {
    MousePointer = tk::MousePointer::Default;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
    Image5.Visible = true;
    Image5.bringToFront();
    Frame1.Visible = true;
  } else if (WindowState() != tk::WindowState::Minimized) {
    Command2_Click(0);
  }
}

void Form1::Command2_Click(int index) {
  switch (index) {
    case 0:  // continue
      Timer1.setEnabled(true);
      Timer2.setEnabled(true);
      Timer3.setEnabled(true);
      Timer4.setEnabled(true);
      State.IdleSeconds = 0;
      MouseIcon = Image2.Picture;
      MouseIconHotX = 15;
      MouseIconHotY = 15;
      MousePointer = tk::MousePointer::Custom;
      Image5.Visible = false;
      Frame1.Visible = false;
      break;
    case 1:  // abandon: counters, targets and holes stay as they were
      State.GameOn = False;
      MousePointer = tk::MousePointer::Default;
      Timer1.setEnabled(false);
      Timer2.setEnabled(false);
      Timer3.setEnabled(false);
      Timer4.setEnabled(false);
      Label5.Visible = true;
      Image5.Visible = false;
      Frame1.Visible = false;
      break;
    case 2:  // exit
      State.GameOn = False;
      Timer1.setEnabled(false);
      Timer2.setEnabled(false);
      Timer3.setEnabled(false);
      Timer4.setEnabled(false);
      unload();
      break;
    default:
      break;
  }
}

// The end of a game. The timers are left running: each stops itself on its next tick.
void Form1::MnuCancel1_Click() {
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

void Form1::Timer3_Timer() {
  if (State.GameOn != True) {
    Timer3.setEnabled(false);
    return;
  }
  increment(State.GameSeconds);
  increment(State.IdleSeconds);
  ShowScore();
  if (State.GameType == 2 && State.GameSeconds == kGameLength)
    MnuCancel1_Click();
  else if (State.IdleSeconds == kIdleLimit)
    Command1_Click();
}

void Form1::Timer4_Timer() {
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
