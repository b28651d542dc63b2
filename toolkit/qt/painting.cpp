#include "toolkit/qt/painting.h"

#include <QCache>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "toolkit/controls.h"
#include "toolkit/pixels.h"

namespace tk::qt {

QString sansSerifFamily() {
  static const QString family = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Liberation Sans", "DejaVu Sans"})
      if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

QFont qtFont(const tk::Font& font) {
  QFont f(sansSerifFamily());
  // A face the design names that is really here, with Cyrillic letters, is used as it is.
  const QString named = QString::fromStdString(font.name);
  if (named != QLatin1String("MS Sans Serif") && QFontDatabase::families().contains(named) &&
      QFontDatabase::writingSystems(named).contains(QFontDatabase::Cyrillic))
    f.setFamily(named);
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.size);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

QColor qtColour(const tk::Colour& colour, const QPalette& palette) {
  switch (colour.system) {
    case SystemColour::None:
      return QColor(colour.r, colour.g, colour.b);
    case SystemColour::ButtonFace:
      return palette.color(QPalette::Button);
    case SystemColour::ButtonText:
      return palette.color(QPalette::ButtonText);
    case SystemColour::WindowText:
      return palette.color(QPalette::WindowText);
    case SystemColour::WindowBackground:
      return palette.color(QPalette::Base);
    case SystemColour::Shadow3D:
      return palette.color(QPalette::Dark);
    case SystemColour::Highlight3D:
      return palette.color(QPalette::Light);
  }
  return {};
}

QImage readPng(const QString& path, QSize scaled) {
  QImageReader reader(path, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  if (scaled.isValid()) reader.setScaledSize(scaled);
  return reader.read();
}

namespace {

QPixmap render(const QString& source, QSize size, qreal dpr) {
  const QString path = QStringLiteral(":/") + source;
  const QSize device(std::max(1, qRound(size.width() * dpr)), std::max(1, qRound(size.height() * dpr)));
  QImage image;
  if (source.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    // Parsing once per picture is enough: sizes change (a hit target shrinks), the drawing does not.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto& renderer = renderers[source];
    if (!renderer) renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid()) return {};
    image = QImage(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter);
  } else {
    image = readPng(path, device);
    if (image.isNull()) return {};
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

// A missing picture shows as a crossed box, so it is seen and not mistaken for a hole in the game.
void drawPlaceholder(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.setPen(QPen(QColor(200, 0, 200), 1));
  painter.setBrush(Qt::NoBrush);
  const QRect r = rect.adjusted(0, 0, -1, -1);
  painter.drawRect(r);
  painter.drawLine(r.topLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomLeft());
  painter.restore();
}

// A single border just inside `rect`, of whole device pixels and as thick on every side at any
// scale: a pen's line at a fractional scale straddles the edge, and half of it, or all, is lost.
void drawBorder(QPainter& painter, const QRect& rect, const QColor& colour, qreal dpr) {
  // The device pixels the rectangle covers, its edges rounded as the raster engine rounds them.
  const int left = qRound(rect.left() * dpr), top = qRound(rect.top() * dpr);
  const int right = qRound((rect.right() + 1) * dpr), bottom = qRound((rect.bottom() + 1) * dpr);
  const int line = std::max(1, int(dpr));
  auto fill = [&](int x, int y, int w, int h) { painter.fillRect(QRectF(x / dpr, y / dpr, w / dpr, h / dpr), colour); };
  fill(left, top, right - left, line);
  fill(left, bottom - line, right - left, line);
  fill(left, top, line, bottom - top);
  fill(right - line, top, line, bottom - top);
}

}  // namespace

namespace {

// A picture drawn at one size for one device pixel ratio.
struct PictureKey {
  QString source;
  QSize size;
  qreal dpr;
  bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.source, k.size.width(), k.size.height(), k.dpr);
}

}  // namespace

QPixmap picturePixmap(const QString& source, QSize size, qreal dpr) {
  if (source.isEmpty() || size.isEmpty()) return {};
  // The pictures of the last frames, the least recently drawn going first: a window shows ten
  // targets and the holes at a time, and a shrinking target needs each size only once.
  static QCache<PictureKey, QPixmap> cache(kPicturesKept);
  const PictureKey key{source, size, dpr};
  if (const QPixmap* kept = cache.object(key)) return *kept;
  const QPixmap pixmap = render(source, size, dpr);
  cache.insert(key, new QPixmap(pixmap));
  return pixmap;
}

int textWidth(const QString& text, const tk::Font& font, float twipsPerPixel) {
  struct Key {
    QString text;
    tk::Font font;
    float twipsPerPixel;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = qHash(k.text);
      h = h * 31 + std::hash<std::string>()(k.font.name);
      h = h * 31 + std::hash<float>()(k.font.size);
      h = h * 31 + (k.font.bold ? 1 : 0) + (k.font.italic ? 2 : 0) + (k.font.underline ? 4 : 0);
      return h * 31 + std::hash<float>()(k.twipsPerPixel);
    }
  };
  // Measuring a caption shapes its text: the score panel's captions repeat from second to second.
  static std::unordered_map<Key, int, Hash> widths;
  Key key{text, font, twipsPerPixel};
  if (auto it = widths.find(key); it != widths.end()) return it->second;
  if (widths.size() >= kWidthsKept) widths.clear();  // the figures of many games come and go
  const int width = QFontMetrics(qtFont(font)).horizontalAdvance(text);
  widths.emplace(std::move(key), width);
  return width;
}

QRect pixelRect(float left, float top, float width, float height, float twipsPerPixel) {
  return QRect(toPixels(left, twipsPerPixel), toPixels(top, twipsPerPixel), toPixels(width, twipsPerPixel),
               toPixels(height, twipsPerPixel));
}

QRect PaintedControl::reach() const {
  switch (kind) {
    case ControlKind::Image:
      return stretch ? rect : rect.united(QRect(rect.topLeft(), QSize(kNaturalPictureSize, kNaturalPictureSize)));
    case ControlKind::Line: {
      const int pad = lineWidth + 1;
      return QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
    }
    case ControlKind::Label:
      return textRect.isNull() ? rect : rect.united(textRect);
    default:
      return rect;
  }
}

namespace {

// What a visible windowless control looks like; false for one that shows nothing (a cover).
bool describe(const Control& c, float twipsPerPixel, const QPalette& palette, PaintedControl& p) {
  p.id = &c;
  p.kind = c.kind();
  p.rect = pixelRect(c.Left, c.Top, c.Width, c.Height, twipsPerPixel);
  switch (c.kind()) {
    case ControlKind::Image: {
      const auto& image = static_cast<const Image&>(c);
      if (image.Picture->empty()) return false;  // a cover: it takes presses and shows nothing
      p.picture = QString::fromStdString(image.Picture->source);
      p.stretch = image.Stretch;
      return true;
    }
    case ControlKind::Label: {
      const auto& label = static_cast<const Label&>(c);
      p.caption = QString::fromStdString(label.Caption);
      p.alignment = label.Alignment;
      p.fore = qtColour(label.ForeColor, palette);
      p.opaque = label.BackStyle == BackStyle::Opaque;
      if (p.opaque) p.back = qtColour(label.BackColor, palette);
      p.border = label.BorderStyle == BorderStyle::FixedSingle;
      if (p.border) p.edge = palette.color(QPalette::Dark);
      p.font = label.Font;
      if (!p.opaque && !p.border && !p.caption.isEmpty() && !p.caption.contains(QLatin1Char(' '))) {
        const int wide = textWidth(p.caption, p.font, twipsPerPixel);
        const int extra = wide - p.rect.width();
        if (extra > 0) {
          p.textRect = p.alignment == Alignment::Right    ? p.rect.adjusted(-extra, 0, 0, 0)
                       : p.alignment == Alignment::Center ? p.rect.adjusted(-extra / 2, 0, extra - extra / 2, 0)
                                                          : p.rect.adjusted(0, 0, extra, 0);
        }
      }
      return true;
    }
    case ControlKind::Line: {
      const auto& line = static_cast<const Line&>(c);
      p.rect = {};
      p.line = QLine(toPixels(line.X1, twipsPerPixel), toPixels(line.Y1, twipsPerPixel),
                     toPixels(line.X2, twipsPerPixel), toPixels(line.Y2, twipsPerPixel));
      p.lineWidth = std::max(1, line.BorderWidth.get());
      p.fore = qtColour(line.BorderColor, palette);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

QRegion WindowlessLayer::sync(const Container& container, float twipsPerPixel, const QPalette& palette) {
  // Only controls marked changed are described again, unless the scale or the colours changed.
  const bool full = !synced_ || twipsPerPixel != twipsPerPixel_ || palette.cacheKey() != paletteKey_;
  synced_ = true;
  twipsPerPixel_ = twipsPerPixel;
  paletteKey_ = palette.cacheKey();
  const auto& controls = container.windowlessControls();
  if (!full && !container.dirty()) return {};

  // The buffers of the last sync are used again: a motion tick changes ten controls of thirty.
  std::vector<PaintedControl>& next = scratch_;
  next.clear();
  next.reserve(controls.size());
  QRegion dirty;
  // The controls last shown, matched in order; looked up by control only once the order breaks.
  std::vector<char>& matched = matched_;
  matched.assign(controls_.size(), 0);
  std::unordered_map<const void*, std::size_t> index;
  std::size_t cursor = 0;
  auto find = [&](const Control* c) -> std::ptrdiff_t {
    if (cursor < controls_.size() && controls_[cursor].id == c) return static_cast<std::ptrdiff_t>(cursor++);
    if (index.empty())
      for (std::size_t i = 0; i < controls_.size(); ++i) index.emplace(controls_[i].id, i);
    auto it = index.find(c);
    return it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  };
  auto& kept = kept_;  // (old index, new index), in the new order
  kept.clear();
  for (Control* c : controls) {
    const bool changed = full || c->dirty();
    c->markClean();
    if (!c->Visible) continue;
    const std::ptrdiff_t old = find(c);
    if (old >= 0 && !changed) {
      matched[old] = 1;
      kept.emplace_back(old, next.size());
      // Taken, not copied: of the old entry only its place (reach) is looked at again.
      next.push_back(std::move(controls_[old]));
      continue;
    }
    PaintedControl p;
    if (!describe(*c, twipsPerPixel, palette, p)) continue;
    if (old < 0) {
      dirty += p.reach();
    } else {
      matched[old] = 1;
      const PaintedControl& was = controls_[old];
      if (!(was == p)) dirty += was.reach().united(p.reach());
      kept.emplace_back(old, next.size());
    }
    next.push_back(std::move(p));
  }
  // A pixel looks different only where a control covering it came, went or changed, or where
  // two controls covering it swapped their order.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (!matched[i]) {
      dirty += controls_[i].reach();
      texts_.erase(controls_[i].id);
    }
  const bool reordered = !std::is_sorted(kept.begin(), kept.end());
  if (reordered)
    for (std::size_t a = 0; a < kept.size(); ++a)
      for (std::size_t b = a + 1; b < kept.size(); ++b)
        if (kept[a].first > kept[b].first) {
          dirty += controls_[kept[a].first].reach().intersected(controls_[kept[b].first].reach());
          dirty += next[kept[a].second].reach().intersected(next[kept[b].second].reach());
        }
  controls_.swap(next);
  return dirty;
}

const WindowlessLayer::LaidOutText& WindowlessLayer::laidOutText(const PaintedControl& p, int width) const {
  // Laying a caption out shapes its text; a label is painted again each time a target passes
  // over it, its caption the same.
  LaidOutText& t = texts_[p.id];
  if (t.prepared && t.caption == p.caption && t.font == p.font && t.width == width && t.alignment == p.alignment)
    return t;
  t.caption = p.caption;
  t.font = p.font;
  t.width = width;
  t.alignment = p.alignment;
  t.qfont = qtFont(p.font);
  // As QPainter::drawText lays out a word-wrapped caption at the top of its box.
  QTextOption option(p.alignment == Alignment::Right    ? Qt::AlignRight
                     : p.alignment == Alignment::Center ? Qt::AlignHCenter
                                                        : Qt::AlignLeft);
  option.setWrapMode(QTextOption::WordWrap);
  t.text = QStaticText(p.caption);
  t.text.setTextFormat(Qt::PlainText);
  t.text.setTextOption(option);
  t.text.setTextWidth(width);
  t.text.prepare(QTransform(), t.qfont);
  t.prepared = true;
  return t;
}

void WindowlessLayer::paint(QPainter& painter, const QRegion& clip, qreal dpr) const {
  for (const PaintedControl& p : controls_) {
    if (!clip.intersects(p.reach())) continue;
    switch (p.kind) {
      case ControlKind::Image: {
        const QRect target =
            p.stretch ? p.rect : QRect(p.rect.topLeft(), QSize(kNaturalPictureSize, kNaturalPictureSize));
        if (target.isEmpty()) break;  // a hit target shrunk to nothing
        const QPixmap pixmap = picturePixmap(p.picture, target.size(), dpr);
        if (pixmap.isNull())
          drawPlaceholder(painter, target);
        else
          painter.drawPixmap(target, pixmap);
        break;
      }
      case ControlKind::Label: {
        if (p.rect.isEmpty()) break;
        painter.save();
        QRect text = p.textRect.isNull() ? p.rect : p.textRect;
        if (p.opaque) painter.fillRect(p.rect, p.back);
        if (p.border) {
          drawBorder(painter, p.rect, p.edge, dpr);
          text.adjust(2, 1, -2, -1);
        }
        painter.setClipRect(text, Qt::IntersectClip);
        const LaidOutText& laidOut = laidOutText(p, text.width());
        painter.setFont(laidOut.qfont);
        painter.setPen(p.fore);
        painter.drawStaticText(text.topLeft(), laidOut.text);
        painter.restore();
        break;
      }
      case ControlKind::Line: {
        const QLine& l = p.line;
        // Straight lines fill whole pixel rows or columns, the width going down or right.
        if (l.y1() == l.y2()) {
          painter.fillRect(QRect(std::min(l.x1(), l.x2()), l.y1(), std::abs(l.dx()) + 1, p.lineWidth), p.fore);
        } else if (l.x1() == l.x2()) {
          painter.fillRect(QRect(l.x1(), std::min(l.y1(), l.y2()), p.lineWidth, std::abs(l.dy()) + 1), p.fore);
        } else {
          painter.save();
          painter.setPen(QPen(p.fore, p.lineWidth, Qt::SolidLine, Qt::FlatCap));
          painter.drawLine(l);
          painter.restore();
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tk::qt
