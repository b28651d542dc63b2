// The layout that follows every change of the window's size: the value of one shot, the
// 5000-twip minimum, the score panel stacked from the bottom, the panels centred, the cover
// stretched, and the normal placement remembered for the settings file.
#include <cmath>

#include "app/form1.h"

namespace {
constexpr float kMinimumSize = 5000;
}

void Form1::Form_Resize() {
  pauseOnMinimise();
  layOut();
  rememberNormalPlacement();
}

// Minimising pauses a running game; a paused one stays paused, and without a game nothing happens.
void Form1::pauseOnMinimise() {
  if (WindowState() == tk::WindowState::Minimized) togglePause();
}

// A minimised window keeps the layout it had.
void Form1::layOut() {
  if (WindowState() == tk::WindowState::Minimized) return;
  double w = Width(), h = Height();
  State.SizeFactor = static_cast<float>(std::pow(std::sqrt(w * w + h * h) / (5000.0 * std::sqrt(2.0)), 0.25));

  // Setting the size raises Resize again at once; that nested run lays out the new size.
  if (Width() < kMinimumSize) {
    setEnabled(false);
    setWidth(kMinimumSize);
    setEnabled(true);
  }
  if (Height() < kMinimumSize) {
    setEnabled(false);
    setHeight(kMinimumSize);
    setEnabled(true);
  }

  const float sw = ScaleWidth(), sh = ScaleHeight();
  for (auto* column : {&Label1, &Label2}) {
    auto& labels = *column;
    labels(4).Top = sh - labels(4).Height;
    for (int k = 3; k >= 0; --k) labels(k).Top = labels(k + 1).Top - labels(k).Height;
  }

  Frame1.Top = (sh - Frame1.Height) / 2;
  Frame1.Left = (sw - Frame1.Width) / 2;
  Frame2.Top = (sh - Frame2.Height) / 2;
  Frame2.Left = (sw - Frame2.Width) / 2;

  Label5.Top = (sh - Label5.Height) / 8;
  Label5.Left = (sw - Label5.Width) / 2;

  Image5.Width = sw;
  Image5.Height = sh;
}

void Form1::rememberNormalPlacement() {
  if (Visible() && WindowState() == tk::WindowState::Normal) {
    State.MeWidth = Width();
    State.MeHeight = Height();
    State.MeLeft = Left();
    State.MeTop = Top();
  }
}
