// The window's placement from the settings file on the desktop as it is at start-up: sizes the
// screen cannot hold, title bars out of reach, screens that are gone, several screens, panels.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/window_placement.h"
#include "tests/file_bytes.h"
#include "toolkit/pixels.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace {

// Starts the real form on made-up desktops and checks where its window lands. For each row the
// first test sets the screen areas and writes a settings file, both before the form is built and
// loaded, then compares the resulting placement with the expected rectangle. Showing and unloading
// the form afterwards must write the corrected width back to the file. The second test takes the
// conversion from twips to pixels alone, at its rounding points and limits.
const std::string kHead = "[General]\r\nApplication=ZORKUN50 V2.3\r\n";

// 1024 x 768 pixels at 15 twips each; a second screen of the same size to its right.
const tk::ScreenArea kPrimary{0, 0, 15360, 11520};
const tk::ScreenArea kRight{15360, 0, 15360, 11520};

// Takes the values as text, so a row can hold spellings such as 1E39 or 1e9 and the form's own
// reading of them is tested too.
std::string placementLines(const std::string& left, const std::string& top, const std::string& width,
                           const std::string& height) {
  return kHead + "MeLeft=" + left + "\r\nMeTop=" + top + "\r\nMeWidth=" + width + "\r\nMeHeight=" + height + "\r\n";
}

struct PlacementCase {
  const char* what;
  std::string file;
  // The areas windows may use; where a panel takes a strip, the area starts below it, as with a
  // top of 450.
  std::vector<tk::ScreenArea> screens;
  tk::Rect placed;
};

TEST(WindowPlacement, TheFilesPlacementIsMadeToFitTheDesktopThereIs) {
  // The expected places follow from a few margins. At least 1500 twips of the title bar stay on
  // the screen across: -7900 becomes -6500 for a width of 8000, and 15000 becomes 15360 - 1500 =
  // 13860. Down, 300 stay: 11520 - 300 = 11220. Centring gives (15360 - 8000) / 2 = 3680 and
  // (11520 - 6000) / 2 = 2760, plus 15360 across on the right screen. The minimum of 5000 wins
  // over the screen's size.
  const std::vector<PlacementCase> cases{
      {"a window that fits stays as it was",
       placementLines("1500", "1200", "9000", "7000"),
       {kPrimary},
       {1500, 1200, 9000, 7000}},
      {"a size far beyond the screen takes the whole screen's area",
       placementLines("0", "0", "100000", "100000"),
       {kPrimary},
       {0, 0, 15360, 11520}},
      {"sizes of a thousand million twips too, the title bar still in reach",
       placementLines("-2250", "0", "1E9", "1E9"),
       {kPrimary},
       {-2250, 0, 15360, 11520}},
      {"a lower-case e is no exponent: 1e9 is 1, and the minimum holds",
       placementLines("0", "0", "1e9", "7000"),
       {kPrimary},
       {0, 0, 5000, 7000}},
      {"beyond what a single holds", placementLines("1E39", "-1E39", "1E39", "1E39"), {kPrimary}, {0, 0, 15360, 11520}},
      {"never below the minimum, even on a smaller screen",
       placementLines("0", "0", "9000", "9000"),
       {{0, 0, 4500, 4500}},
       {0, 0, 5000, 5000}},
      {"a title bar above the top edge comes down to it",
       placementLines("-6000", "-4000", "8000", "6000"),
       {kPrimary},
       {-6000, 0, 8000, 6000}},
      {"so little of the title bar on the screen that it cannot be taken is brought in",
       placementLines("-7900", "100", "8000", "6000"),
       {kPrimary},
       {-6500, 100, 8000, 6000}},
      {"a window hanging off the bottom keeps its title bar on the screen",
       placementLines("100", "11500", "8000", "6000"),
       {kPrimary},
       {100, 11220, 8000, 6000}},
      {"and off the right edge", placementLines("15000", "100", "8000", "6000"), {kPrimary}, {13860, 100, 8000, 6000}},
      {"a window on the second screen stays there",
       placementLines("20000", "2000", "8000", "6000"),
       {kPrimary, kRight},
       {20000, 2000, 8000, 6000}},
      {"across both screens it stays",
       placementLines("12000", "2000", "8000", "6000"),
       {kPrimary, kRight},
       {12000, 2000, 8000, 6000}},
      {"sized to the screen it lies most on, not to the whole desktop",
       placementLines("16000", "0", "30000", "9000"),
       {kPrimary, kRight},
       {16000, 0, 15360, 9000}},
      {"a window whose screen is gone comes back centred on the one there is",
       placementLines("20000", "2000", "8000", "6000"),
       {kPrimary},
       {3680, 2760, 8000, 6000}},
      {"onto the screen nearest to it",
       placementLines("40000", "2000", "8000", "6000"),
       {kPrimary, kRight},
       {19040, 2760, 8000, 6000}},
      {"a screen to the left, at negative places",
       placementLines("-9000", "1000", "8000", "6000"),
       {kPrimary, {-15360, 0, 15360, 11520}},
       {-9000, 1000, 8000, 6000}},
      {"a panel at the top of the screen: the title bar comes below it",
       placementLines("1000", "0", "8000", "6000"),
       {{0, 450, 15360, 11070}},
       {1000, 450, 8000, 6000}},
      {"the size within the area the panel leaves",
       placementLines("0", "0", "8000", "20000"),
       {{0, 450, 15360, 11070}},
       {0, 450, 8000, 11070}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own services, clock and app, so no state of an earlier form reaches the
    // next.
    tk::FakeServices services;
    services.areas = c.screens;
    tk::VirtualClock clock;
    tk::App app{services, clock};
    writeBytes(services.info.folder + "/ZORKUN50.INI", c.file);
    Form1 form(app);
    form.load();
    EXPECT_EQ(form.normalPlacement(), c.placed);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((tk::Rect{form.State.MeLeft, form.State.MeTop, form.State.MeWidth, form.State.MeHeight}), c.placed)
        << "and it is the placement a maximised window is saved with";
    form.show();
    form.unload();
    // Looks for the placed width, not the one asked for: 15360 where the file said 100000. The
    // expected widths are whole numbers, so the cast to int loses nothing.
    EXPECT_NE(bytesOf(services.info.folder + "/ZORKUN50.INI")->find("MeWidth=" + std::to_string(int(c.placed.width))),
              std::string::npos);
  }
}

TEST(WindowPlacement, TwipsBecomePixelsThatAWindowSystemCanHold) {
  constexpr float inf = std::numeric_limits<float>::infinity(), big = std::numeric_limits<float>::max();
  struct PixelCase {
    float twips;
    int pixels;
  };
  // Halves round away from zero: 1012.5 / 15 = 67.5 gives 68, and its negative -68. 7 twips are
  // 0.47 of a pixel and give 0, 8 are 0.53 and give 1. 491505 / 15 is exactly 32767; 491520 would
  // be 32768 and is held at 32767, as are larger values and infinity, with -32767 on the other
  // side. NaN gives 0. Converting such values to int without a check would be undefined behaviour.
  for (PixelCase c : {PixelCase{0, 0},
                      {1012.5f, 68},
                      {-1012.5f, -68},
                      {15359, 1024},
                      {7, 0},
                      {8, 1},
                      {491505, 32767},
                      {491520, 32767},
                      {1e9f, 32767},
                      {-1e9f, -32767},
                      {big, 32767},
                      {-big, -32767},
                      {inf, 32767},
                      {-inf, -32767},
                      {std::nanf(""), 0}}) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(tk::toPixels(c.twips, 15), c.pixels);
  }
}

}  // namespace
