#include "app/window_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace placement {
namespace {

// A value from the file that is no number at all counts as 0; infinities are held at the
// largest single, where the arithmetic below stays finite.
float finite(float v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -std::numeric_limits<float>::max() / 4, std::numeric_limits<float>::max() / 4);
}

double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// How far apart the two rectangles are; 0 when they touch or overlap.
double gap(const tk::Rect& r, const tk::ScreenArea& a) {
  const double dx =
      std::max({0.0, double(a.left) - (double(r.left) + r.width), double(r.left) - (double(a.left) + a.width)});
  const double dy =
      std::max({0.0, double(a.top) - (double(r.top) + r.height), double(r.top) - (double(a.top) + a.height)});
  return std::hypot(dx, dy);
}

}  // namespace

tk::Rect onDesktop(tk::Rect wanted, const std::vector<tk::ScreenArea>& areas) {
  tk::Rect r{finite(wanted.left), finite(wanted.top), std::max(kMinimumSize, finite(wanted.width)),
             std::max(kMinimumSize, finite(wanted.height))};
  if (areas.empty()) return r;

  // The screen the window lies most on, else the one nearest to it.
  const tk::ScreenArea* screen = nullptr;
  double most = 0;
  for (const tk::ScreenArea& a : areas) {
    const double shared = overlap(r.left, double(r.left) + r.width, a.left, double(a.left) + a.width) *
                          overlap(r.top, double(r.top) + r.height, a.top, double(a.top) + a.height);
    if (shared > most) {
      screen = &a;
      most = shared;
    }
  }
  const bool onAScreen = screen != nullptr;
  if (!onAScreen) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const tk::ScreenArea& a : areas)
      if (const double apart = gap(r, a); apart < nearest) {
        screen = &a;
        nearest = apart;
      }
  }
  const tk::ScreenArea& a = *screen;

  r.width = std::max(kMinimumSize, std::min(r.width, a.width));
  r.height = std::max(kMinimumSize, std::min(r.height, a.height));
  if (!onAScreen) {
    // Wholly off every screen: centred on the nearest.
    r.left = a.left + (a.width - r.width) / 2;
    r.top = a.top + (a.height - r.height) / 2;
    return r;
  }
  // The title bar: never above the top edge, and enough of it on the screen to take hold of.
  const float grip = std::min(kGripWidth, r.width);
  const float leftmost = a.left + grip - r.width, rightmost = std::max(leftmost, a.left + a.width - grip);
  r.left = std::clamp(r.left, leftmost, rightmost);
  r.top = std::clamp(r.top, a.top, std::max(a.top, a.top + a.height - kGripHeight));
  return r;
}

}  // namespace placement
