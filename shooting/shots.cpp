// Presses on the play area: the left button shoots, the right one pauses or opens the menu.
// The five surfaces differ only in their offset, whether a hit is possible and the end checks.
#include "app/form1.h"
#include "game/int16.h"

namespace {

constexpr std::int16_t kGameLength = 50;
constexpr int kNoTarget = 0;

// One shot at (x, y) relative to a surface whose top-left corner lies at (offsetX, offsetY) of
// the client area; `target` is the slot pressed, or kNoTarget.
void shoot(Form1& f, float offsetX, float offsetY, float x, float y, int target) {
  GameState& s = f.State;
  increment(s.HoleCount);
  increment(s.ShotCount);

  tk::Image& hole = f.Image4.load(s.HoleCount);
  hole.Picture = f.Image4(0).Picture;
  const double px = static_cast<double>(offsetX) + x;
  const double py = static_cast<double>(offsetY) + y;
  hole.Left = static_cast<float>(px - hole.Width / 2.0);
  hole.Top = static_cast<float>(py - hole.Height / 2.0);
  hole.Visible = true;
  f.PlaySound(1);

  // Only a live target can be hit: a shrinking one, or anything over a target, is a miss.
  if (target != kNoTarget && s.TargetHit(target) == False) {
    s.HitScore = s.SizeFactor + s.HitScore;
    increment(s.HitCount);
    s.TargetHit(target) = True;
  } else {
    s.MissScore = s.SizeFactor + s.MissScore;
    increment(s.MissCount);
  }
  f.ShowScore();

  if (target != kNoTarget) {
    if (s.GameType == 1 && s.HitCount == kGameLength)
      f.MnuCancel1_Click();
    else if (s.GameType == 0 && s.ShotCount == kGameLength)
      f.MnuCancel1_Click();
  } else if (s.GameType == 0 && s.ShotCount == kGameLength) {
    f.MnuCancel1_Click();
  }
}

// Every surface: the left button shoots while a game runs, then the right one pauses or opens
// the menu; the middle button does nothing.
void pressOn(Form1& f, int button, float offsetX, float offsetY, float x, float y, int target) {
  if (button == tk::LeftButton && f.State.GameOn == True) shoot(f, offsetX, offsetY, x, y, target);
  if (button == tk::RightButton) f.RightButtonOnPlayArea();
}

}  // namespace

void Form1::Form_MouseDown(int button, int, float x, float y) { pressOn(*this, button, 0, 0, x, y, kNoTarget); }

void Form1::Image1_MouseDown(int index, int button, int, float x, float y) {
  pressOn(*this, button, Image1(index).Left, Image1(index).Top, x, y, index);
}

void Form1::Image4_MouseDown(int index, int button, int, float x, float y) {
  pressOn(*this, button, Image4(index).Left, Image4(index).Top, x, y, kNoTarget);
}

void Form1::Label1_MouseDown(int index, int button, int, float x, float y) {
  pressOn(*this, button, Label1(index).Left, Label1(index).Top, x, y, kNoTarget);
}

void Form1::Label2_MouseDown(int index, int button, int, float x, float y) {
  pressOn(*this, button, Label2(index).Left, Label2(index).Top, x, y, kNoTarget);
}
