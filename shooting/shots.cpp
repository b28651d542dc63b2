// Presses on the play area: the left button shoots, the right one pauses or opens the menu.
// The five surfaces differ only in their offset, whether a hit is possible and the end checks.
#include "app/form1.h"
#include "game/game_kind.h"
#include "game/int16.h"

namespace {
constexpr int kNoTarget = 0;
}  // namespace

// One shot at (x, y) relative to a surface whose top-left corner lies at (offsetX, offsetY) of
// the client area; `target` is the slot pressed, or kNoTarget.
void Form1::shoot(float offsetX, float offsetY, float x, float y, int target) {
  GameState& s = State;
  increment(s.HoleCount);
  increment(s.ShotCount);

  tk::Image& hole = Image4.load(s.HoleCount);
  hole.Picture = Image4(0).Picture;
  const double px = static_cast<double>(offsetX) + x;
  const double py = static_cast<double>(offsetY) + y;
  hole.Left = static_cast<float>(px - hole.Width / 2.0);
  hole.Top = static_cast<float>(py - hole.Height / 2.0);
  hole.Visible = true;
  PlaySound(1);

  // Only a live target can be hit: a shrinking one, or anything over a target, is a miss.
  if (target != kNoTarget && s.TargetHit(target) == False) {
    s.HitScore = s.SizeFactor + s.HitScore;
    increment(s.HitCount);
    s.TargetHit(target) = True;
  } else {
    s.MissScore = s.SizeFactor + s.MissScore;
    increment(s.MissCount);
  }
  ShowScore();

  // Only a press on a target can make the 50th hit; any surface can take the 50th shot.
  const GameKind kind = gameKind(s);
  const bool lastHit = target != kNoTarget && kind == GameKind::Targets && s.HitCount == kGameLength;
  const bool lastShot = kind == GameKind::Shots && s.ShotCount == kGameLength;
  if (lastHit || lastShot) endGame();
}

// Every surface: the left button shoots while a game runs, then the right one pauses or opens
// the menu; the middle button does nothing.
void Form1::pressOnPlayArea(int button, float offsetX, float offsetY, float x, float y, int target) {
  if (button == tk::LeftButton && State.GameOn == True) shoot(offsetX, offsetY, x, y, target);
  if (button == tk::RightButton) RightButtonOnPlayArea();
}

void Form1::Form_MouseDown(int button, int, float x, float y) { pressOnPlayArea(button, 0, 0, x, y, kNoTarget); }

void Form1::Image1_MouseDown(int index, int button, int, float x, float y) {
  pressOnPlayArea(button, Image1(index).Left, Image1(index).Top, x, y, index);
}

void Form1::Image4_MouseDown(int index, int button, int, float x, float y) {
  pressOnPlayArea(button, Image4(index).Left, Image4(index).Top, x, y, kNoTarget);
}

void Form1::Label1_MouseDown(int index, int button, int, float x, float y) {
  pressOnPlayArea(button, Label1(index).Left, Label1(index).Top, x, y, kNoTarget);
}

void Form1::Label2_MouseDown(int index, int button, int, float x, float y) {
  pressOnPlayArea(button, Label2(index).Left, Label2(index).Top, x, y, kNoTarget);
}
