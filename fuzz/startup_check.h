#pragma once
// Any bytes as the settings file at start-up: read, applied to the main window and placed on
// the screen in pixels, on one of several desktops (the first byte of line 1, which the reader
// ignores, picks it). Whatever the file says, the window comes up no smaller than the minimum,
// no larger than a screen, its title bar in reach, and in pixels that a window system holds.
// Shared by the fuzzer and the tests that replay its corpus.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/window_placement.h"
#include "records/settings_file.h"
#include "toolkit/pixels.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace settings {

inline const std::vector<std::vector<tk::ScreenArea>> kDesktops{
    {{0, 0, 15360, 11520}},                                 // one screen of 1024 x 768
    {{0, 0, 15360, 11520}, {15360, 0, 15360, 11520}},       // two side by side
    {{0, 450, 28800, 15750}},                               // 1920 x 1080 with a top panel
    {{0, 0, 15360, 11520}, {-19200, -3000, 19200, 14400}},  // a larger one to the left, higher
    {{0, 0, 7680, 5760}},                                   // 512 x 384
};

// The pixels a front end moves and sizes the window to, as it converts them.
inline bool holdsInPixels(float twips, float tpp) {
  const int p = tk::toPixels(twips, tpp);
  return p >= -tk::kLargestPixel && p <= tk::kLargestPixel;
}

inline bool startsOnTheDesktop(std::string_view bytes) {
  static tk::FakeServices services;  // one program folder for the whole run
  static tk::VirtualClock clock;
  static tk::App app{services, clock};
  GameState parsed;
  if (!readSettingsText(bytes, services.info, parsed)) return true;  // a file that is not read starts with defaults
  const std::vector<tk::ScreenArea>& desktop =
      kDesktops[bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % kDesktops.size()];
  services.areas = desktop;
  std::ofstream(services.info.folder + "/ZORKUN50.INI", std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  Form1 form(app);
  form.load();
  const tk::Rect r = form.normalPlacement();
  for (float v : {r.left, r.top, r.width, r.height})
    if (!std::isfinite(v) || !holdsInPixels(v, services.tppX)) return false;
  if (r.width < placement::kMinimumSize || r.height < placement::kMinimumSize) return false;
  // On one of the screens: within its size, the top edge on it, enough of the title bar across.
  const bool placed = std::any_of(desktop.begin(), desktop.end(), [&](const tk::ScreenArea& a) {
    return r.width <= std::max(placement::kMinimumSize, a.width) &&
           r.height <= std::max(placement::kMinimumSize, a.height) && r.top >= a.top &&
           r.top <= a.top + a.height - placement::kGripHeight &&
           r.left + r.width >= a.left + std::min(placement::kGripWidth, r.width) &&
           r.left <= a.left + a.width - placement::kGripWidth;
  });
  if (!placed) return false;
  // What the window is saved with is where it stands.
  return form.State.MeLeft == r.left && form.State.MeTop == r.top && form.State.MeWidth == r.width &&
         form.State.MeHeight == r.height && form.ScaleWidth() >= 0 && form.ScaleHeight() >= 0;
}

}  // namespace settings
