#pragma once
// How the model's looks become Qt's: fonts, colours, pictures, and the windowless controls of
// one container drawn from a snapshot taken at the last sync, so only what changed repaints.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/style.h"

class QPainter;

namespace tk::qt {

// The face every form font is shown in: the design's "MS Sans Serif" is not on Linux, so a
// sans-serif with Cyrillic letters of the same metrics class stands in for it.
QString sansSerifFamily();
QFont qtFont(const tk::Font& font);
QColor qtColour(const tk::Colour& colour, const QPalette& palette);

// A PNG file read by the PNG reader alone, at `scaled` device pixels when given: guessing the
// format would open every image-format plug-in first. A null image when it cannot be read.
QImage readPng(const QString& path, QSize scaled = {});

// A built-in picture (":/" + source) drawn at `size` logical pixels for a device pixel ratio;
// a null pixmap when there is no such picture.
QPixmap picturePixmap(const QString& source, QSize size, qreal devicePixelRatio);
// How many rendered pictures are kept for drawing again.
inline constexpr int kPicturesKept = 64;
// The width in logical pixels of `text` in a form font, remembered for the next time.
int textWidth(const QString& text, const tk::Font& font, float twipsPerPixel);
inline constexpr std::size_t kWidthsKept = 512;

// Twips to logical pixels: positions and sizes are rounded each on its own (toolkit/pixels.h).
QRect pixelRect(float left, float top, float width, float height, float twipsPerPixel);

// What one windowless control looks like, in pixels of its container.
struct PaintedControl {
  const void* id = nullptr;  // the control it shows
  ControlKind kind = ControlKind::Image;
  QRect rect;
  // Image
  QString picture;
  bool stretch = false;
  // Label
  QString caption;
  Alignment alignment = Alignment::Left;
  QColor fore, back;
  bool opaque = false;
  bool border = false;
  QColor edge;  // the border's colour
  tk::Font font;
  // The rectangle a see-through label's one word is drawn in when it is wider than the label
  // (a long negative rating): the word shows whole instead of losing its sign.
  QRect textRect;
  // Line
  QLine line;
  int lineWidth = 1;

  // Where drawing it may leave paint: more than its rectangle for a line or an unstretched picture.
  QRect reach() const;
  friend bool operator==(const PaintedControl&, const PaintedControl&) = default;
};

// Pictures are designed 32 pixels square; an image that does not stretch shows them so.
inline constexpr int kNaturalPictureSize = 32;

class WindowlessLayer {
 public:
  // Brings the snapshot of the container's windowless controls, back to front, up to date and
  // returns the pixels whose look may have changed since the last one. Only the controls the
  // model marked changed are looked at again; the layer marks them clean.
  QRegion sync(const Container& container, float twipsPerPixel, const QPalette& palette);
  void paint(QPainter& painter, const QRegion& clip, qreal devicePixelRatio) const;
  const std::vector<PaintedControl>& controls() const { return controls_; }

 private:
  struct LaidOutText {
    QString caption;
    tk::Font font;
    int width = 0;
    Alignment alignment = Alignment::Left;
    QFont qfont;
    QStaticText text;
    bool prepared = false;
  };
  const LaidOutText& laidOutText(const PaintedControl& p, int width) const;

  std::vector<PaintedControl> controls_;
  mutable std::unordered_map<const void*, LaidOutText> texts_;  // by control
  // Kept between syncs so that a sync allocates nothing.
  std::vector<PaintedControl> scratch_;
  std::vector<char> matched_;
  std::vector<std::pair<std::size_t, std::size_t>> kept_;
  bool synced_ = false;
  float twipsPerPixel_ = 0;
  qint64 paletteKey_ = 0;
};

}  // namespace tk::qt
