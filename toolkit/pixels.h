#pragma once
// Twips on the screen's pixel grid. A control's left, top, width and height are each rounded to
// whole pixels, so a picture 480 twips wide is 32 pixels wherever it stands; it is drawn on those
// pixels and takes the presses on them, so a shot hits exactly what the player sees. Whatever the
// twips, the result is a number a window system takes: X11 holds a place or a size in 16 bits,
// so anything beyond is held at the edge rather than left to overflow.
#include <cmath>

namespace tk {

inline constexpr int kLargestPixel = 32767;

// A count of pixels rounded to the nearest whole one, a half away from zero; held within
// -32767 to 32767, and 0 for NaN.
inline int roundPixel(double pixels) {
  const double p = std::round(pixels);
  if (std::isnan(p)) return 0;
  if (p >= kLargestPixel) return kLargestPixel;
  if (p <= -kLargestPixel) return -kLargestPixel;
  return static_cast<int>(p);
}

// Twips as whole pixels; the quotient is formed in single precision.
inline int toPixels(float twips, float twipsPerPixel) { return roundPixel(twips / twipsPerPixel); }

}  // namespace tk
