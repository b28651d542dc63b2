#pragma once
// Twips on the screen's pixel grid. A control's left, top, width and height are each rounded to
// whole pixels, so a picture 480 twips wide is 32 pixels wherever it stands; it is drawn on those
// pixels and takes the presses on them, so a shot hits exactly what the player sees.
#include <cmath>

namespace tk {

inline int toPixels(float twips, float twipsPerPixel) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

}  // namespace tk
