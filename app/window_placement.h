#pragma once
// Where a window from the settings file may open: on the desktop as it is now, which may have
// fewer or smaller screens than when the window was closed.
#include <vector>

#include "toolkit/form.h"
#include "toolkit/services.h"

namespace placement {

// The window's outer size never goes below this, in either direction.
inline constexpr float kMinimumSize = 5000;
// How much of the title bar stays on a screen, across and down, for the window to be moved
// back: about a hundred pixels across and the bar's height down.
inline constexpr float kGripWidth = 1500;
inline constexpr float kGripHeight = 300;

// The placement `wanted` gets on a desktop of `areas`: on the screen it lies most on (a window
// on no screen, one whose screen is gone, goes to the nearest and is centred there), no larger
// than that screen's area and no smaller than the minimum, its title bar neither above the
// top edge nor out of reach. A window that fits as it is stays where it was.
tk::Rect onDesktop(tk::Rect wanted, const std::vector<tk::ScreenArea>& areas);

}  // namespace placement
