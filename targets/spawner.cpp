// The spawner: a new target in the lowest free slot on every tick of Timer2.
#include <cmath>

#include "app/form1.h"
#include "toolkit/services.h"

namespace {

constexpr int kMaxTargets = 10;
constexpr int kTargetPixels = 32;

// p percent of a client size: the percentage is multiplied before the division, in double.
float percentOf(std::int16_t p, float size) { return static_cast<float>(static_cast<double>(p) * size / 100.0); }

}  // namespace

void Form1::Timer2_Timer() {
  if (State.GameOn != True) {
    Timer2.setEnabled(false);
    Timer2.setInterval(1000);
    return;
  }

  // The lowest hidden slot is free; a hit target still shrinking is visible and so busy.
  State.SpawnSlot = -1;
  const int count = Image1.count();
  for (int i = 1; i <= count - 1; ++i) {
    if (!Image1(i).Visible) {
      State.SpawnSlot = static_cast<std::int16_t>(i);
      break;
    }
  }
  if (State.SpawnSlot == -1) {
    const int c = Image1.count();
    if (c - 1 >= kMaxTargets) return;  // all ten busy: try again after the same interval
    State.SpawnSlot = static_cast<std::int16_t>(c);
    Image1.load(c);
    State.TargetMove.redimPreserve(c);
    State.TargetHit.redimPreserve(c);
    State.TargetSpeedX.redimPreserve(c);
    State.TargetSpeedY.redimPreserve(c);
    State.TargetAngle.redimPreserve(c);
    State.TargetAngleStep.redimPreserve(c);
    State.TargetRadius.redimPreserve(c);
    State.TargetCenterX.redimPreserve(c);
    State.TargetCenterY.redimPreserve(c);
  }
  const int s = State.SpawnSlot;
  tk::Image& target = Image1(s);

  // Every parameter is drawn, whatever the kind, always in the same order.
  State.TargetAngle(s) = static_cast<float>(RandomBetween(0, 360) / 60.0);  // 0..6, short of a full turn
  const std::int16_t sign = RandomSign();
  State.TargetAngleStep(s) = static_cast<float>(RandomBetween(5, 15) / 100.0 * sign);
  State.TargetRadius(s) =
      static_cast<float>((static_cast<double>(ScaleWidth()) + ScaleHeight()) / 6.0 * RandomBetween(1, 100) / 100.0);
  State.TargetCenterX(s) = percentOf(RandomBetween(1, 100), ScaleWidth());
  State.TargetCenterY(s) = percentOf(RandomBetween(1, 100), ScaleHeight());
  const std::int16_t speedX = RandomBetween(50, 150);
  State.TargetSpeedX(s) = static_cast<float>(speedX * RandomSign());
  const std::int16_t speedY = RandomBetween(50, 150);
  State.TargetSpeedY(s) = static_cast<float>(speedY * RandomSign());
  State.TargetHit(s) = False;
  State.TargetMove(s) = RandomBetween(0, 12);

  // A target moving right or down starts just inside the left or top edge, one moving left or
  // up just outside the right or bottom edge.
  const float vx = State.TargetSpeedX(s), vy = State.TargetSpeedY(s);
  const float edgeX = vx >= 0 ? 0.0f : ScaleWidth();
  const float edgeY = vy >= 0 ? 0.0f : ScaleHeight();
  bool pullInRight = false, pullInBottom = false;
  switch (State.TargetMove(s)) {
    case 0:
      target.Left = percentOf(RandomBetween(1, 100), ScaleWidth());
      target.Top = percentOf(RandomBetween(1, 100), ScaleHeight());
      pullInRight = pullInBottom = true;
      break;
    case 1:
    case 2:
      target.Left = edgeX;
      target.Top = percentOf(RandomBetween(1, 100), ScaleHeight());
      pullInBottom = true;
      break;
    case 3:
    case 4:
      target.Left = percentOf(RandomBetween(1, 100), ScaleWidth());
      target.Top = edgeY;
      pullInRight = true;
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      // A diagonal target enters across the edge its larger speed points away from.
      if (std::abs(vy) > std::abs(vx)) {
        target.Left = percentOf(RandomBetween(1, 100), ScaleWidth());
        target.Top = edgeY;
      } else {
        target.Left = edgeX;
        target.Top = percentOf(RandomBetween(1, 100), ScaleHeight());
      }
      break;
    case 9:
    case 10:
    case 11:
    case 12: {
      // Circling: the picture's top-left corner, not its middle, lies on the circle.
      const double angle = State.TargetAngle(s), radius = State.TargetRadius(s);
      target.Left = static_cast<float>(State.TargetCenterX(s) + radius * std::cos(angle));
      target.Top = static_cast<float>(State.TargetCenterY(s) + radius * std::sin(angle));
      break;
    }
    default:
      break;
  }
  // The size is still the template's for a new element and the shrunken 0 x 0 for a reused
  // one, so only a new element is pulled in here; the motion tick does the rest.
  if (pullInRight) {
    const float right = ScaleWidth() - target.Width;
    if (right < target.Left) target.Left = right;
  }
  if (pullInBottom) {
    const float bottom = ScaleHeight() - target.Height;
    if (bottom < target.Top) target.Top = bottom;
  }

  target.Picture = Image3(RandomBetween(0, 9)).Picture;
  target.Width = kTargetPixels * services().twipsPerPixelX();
  target.Height = kTargetPixels * services().twipsPerPixelY();
  target.Visible = true;
  target.bringToFront();
  PlaySound(2);
  Timer2.setInterval(RandomBetween(100, 1000));
}
