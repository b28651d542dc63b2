// The motion tick: every live target moves by its kind, every hit one shrinks away.
// Sums and differences are singles, rounded before they are compared or stored.
#include <cmath>

#include "app/form1.h"
#include "toolkit/control.h"
#include "toolkit/services.h"

namespace {

constexpr float kShrinkPixels = 5;

// Keeps the right (bottom) edge inside after the window was made smaller; the left and top
// edges are not guarded.
void pullIn(tk::Shown<float>& position, float size, float client) {
  const float limit = client - size;
  if (limit < position) position = limit;
}

// A target wholly out past one edge comes back at once at the edge it first came in by.
void wrap(tk::Shown<float>& position, float size, float client) {
  if (position > client) position = 0;
  if (position < -size) position = client;
}

// A shuttling target turns only once it is wholly outside, so it steps straight back next tick.
void turnBack(float position, float size, float client, float& speed) {
  if (position > client) speed = -speed;
  if (position < -size) speed = -speed;
}

}  // namespace

void Form1::MoveTargets() {
  if (State.GameOn != True) {
    Timer1.setEnabled(false);
    return;
  }

  const int count = Image1.count();
  for (std::int16_t i = 1; i <= count - 1; ++i) {
    tk::Image& t = Image1(i);

    if (State.TargetHit(i) != False) {
      if (!t.Visible) continue;  // shrunk away: the slot is free
      float w = t.Width - kShrinkPixels * services().twipsPerPixelX();
      float h = t.Height - kShrinkPixels * services().twipsPerPixelY();
      // Exactly 0 is not below zero: the picture shows at zero size for one more tick.
      if (!(w >= 0 && h >= 0)) {
        w = 0;
        h = 0;
        t.Visible = false;
      }
      t.Width = w;
      t.Height = h;
      continue;
    }

    float& vx = State.TargetSpeedX(i);
    float& vy = State.TargetSpeedY(i);
    switch (State.TargetMove(i)) {
      case 0:
        pullIn(t.Left, t.Width, ScaleWidth());
        pullIn(t.Top, t.Height, ScaleHeight());
        break;
      case 1:
        t.Left = t.Left + vx;
        wrap(t.Left, t.Width, ScaleWidth());
        pullIn(t.Top, t.Height, ScaleHeight());
        break;
      case 2:
        t.Left = t.Left + vx;
        turnBack(t.Left, t.Width, ScaleWidth(), vx);
        pullIn(t.Top, t.Height, ScaleHeight());
        break;
      case 3:
        t.Top = t.Top + vy;
        wrap(t.Top, t.Height, ScaleHeight());
        pullIn(t.Left, t.Width, ScaleWidth());
        break;
      case 4:
        t.Top = t.Top + vy;
        turnBack(t.Top, t.Height, ScaleHeight(), vy);
        pullIn(t.Left, t.Width, ScaleWidth());
        break;
      case 5:
      case 6:
        t.Left = t.Left + vx;
        wrap(t.Left, t.Width, ScaleWidth());
        t.Top = t.Top + vy;
        wrap(t.Top, t.Height, ScaleHeight());
        break;
      case 7:
      case 8:
        t.Left = t.Left + vx;
        turnBack(t.Left, t.Width, ScaleWidth(), vx);
        t.Top = t.Top + vy;
        turnBack(t.Top, t.Height, ScaleHeight(), vy);
        break;
      case 9:
      case 10:
      case 11:
      case 12: {
        // A centre left outside by a smaller window is moved onto the edge for good.
        float& cx = State.TargetCenterX(i);
        float& cy = State.TargetCenterY(i);
        if (cx > ScaleWidth()) cx = ScaleWidth();
        if (cy > ScaleHeight()) cy = ScaleHeight();
        float& angle = State.TargetAngle(i);
        angle = State.TargetAngleStep(i) + angle;  // never brought back into one turn
        const double radius = State.TargetRadius(i);
        t.Left = static_cast<float>(radius * std::cos(static_cast<double>(angle)) + cx);
        t.Top = static_cast<float>(radius * std::sin(static_cast<double>(angle)) + cy);
        break;
      }
      default:
        break;  // an unknown kind is left alone
    }
  }
}
