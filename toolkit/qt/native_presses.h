#pragma once
// Where mouse presses land in device pixels, as the window system reports them. Qt hands a press
// on X11 over in whole logical pixels, rounded: at 200 % every other device pixel would fall to
// the wrong side of a picture's edge.
#include <QAbstractNativeEventFilter>
#include <QPointF>
#include <QWindow>
#include <optional>

namespace tk::qt {

class NativePresses : public QAbstractNativeEventFilter {
 public:
  NativePresses();
  ~NativePresses() override;
  NativePresses(const NativePresses&) = delete;
  NativePresses& operator=(const NativePresses&) = delete;

  // The device pixel of the last press reported on the native window `window`, relative to it,
  // when it is the press Qt reports at `logical` (a press of its own, not an older one); once.
  std::optional<QPointF> take(WId window, QPointF logical, qreal devicePixelRatio);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  int inputOpcode_ = -1;  // the X input extension's, whose presses come as generic events
  std::optional<std::pair<WId, QPointF>> last_;
};

}  // namespace tk::qt
