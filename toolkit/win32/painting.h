#pragma once
// How the model's looks become GDI's: fonts, colours, and the windowless controls of one
// container drawn from a snapshot taken at the last sync, so only what changed repaints.
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/style.h"

namespace tk::win32 {

// The form font at `dpi`: the design's bitmap "MS Sans Serif" does not scale, so its TrueType
// successor with the same metrics stands in for it. Fonts are kept for the program's life.
HFONT fontOf(const tk::Font& font, UINT dpi);
COLORREF colourOf(const tk::Colour& colour);
// Twips to device pixels: positions and sizes are rounded each on its own.
RECT pixelRect(float left, float top, float width, float height, float twipsPerPixel);
int pixels(float twips, float twipsPerPixel);

// What one windowless control looks like, in pixels of its container.
struct PaintedControl {
  const void* id = nullptr;
  ControlKind kind = ControlKind::Image;
  RECT rect{};
  std::string picture;  // Image
  bool stretch = false;
  std::wstring caption;  // Label
  Alignment alignment = Alignment::Left;
  COLORREF fore = 0, back = 0, edge = 0;
  bool opaque = false, border = false;
  tk::Font font;
  RECT textRect{};   // a see-through label's one word wider than the label shows whole
  POINT p1{}, p2{};  // Line
  int lineWidth = 1;
  int natural = 32;  // an unstretched picture's size in device pixels

  RECT reach() const;
  bool operator==(const PaintedControl& o) const;
};

class WindowlessLayer {
 public:
  // Takes a fresh snapshot of the container's windowless controls, back to front, and returns
  // the rectangles whose look may have changed since the last one.
  std::vector<RECT> sync(const Container& container, float twipsPerPixel, UINT dpi);
  void paint(HDC dc, const RECT& clip, UINT dpi) const;

 private:
  std::vector<PaintedControl> controls_;
};

}  // namespace tk::win32
