#pragma once
// One container of a form on screen: a window's canvas or a frame's surface. Its windowed
// controls (frames, buttons, text boxes) are real Qt widgets placed at their twip geometry;
// its windowless ones (pictures, labels, lines) are painted on the surface, back to front.
#include <QGroupBox>
#include <QPointF>
#include <QRegion>
#include <map>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/qt/painting.h"

class QMouseEvent;
class QPainter;
class QWidget;

namespace tk {
class Frame;
}

namespace tk::qt {

class FormWindow;

// The toolkit's button (1 left, 2 right, 4 middle; 0 for any other) and shift state
// (1 Shift, 2 Ctrl, 4 Alt) of a Qt mouse event.
int toolkitButton(const QMouseEvent& event);
int toolkitShift(const QMouseEvent& event);
// Where a press falls, in twips of the widget pressed: at the device pixel pressed, so it hits a
// control exactly when that pixel shows the control, at any scale.
QPointF pressTwips(const QMouseEvent& event, qreal devicePixelRatio, float twipsPerPixel);
// The same for a press whose device pixel is known from the window system.
QPointF pressTwips(QPointF devicePixel, qreal devicePixelRatio, float twipsPerPixel);

class ControlHost {
 public:
  ControlHost(FormWindow& window, QWidget& surface, Container& container);
  ~ControlHost();
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // Brings the widgets up to the model, and asks for a repaint of what changed on the surface.
  void sync(float twipsPerPixel);
  void paint(QPainter& painter, const QRegion& clip) const;
  // The widget that shows `control`, searching frames too; null when it has none.
  QWidget* widgetOf(const Control* control) const;
  const WindowlessLayer& layer() const { return layer_; }

 private:
  struct Child {
    ControlKind kind;
    QWidget* widget;  // a frame's is a FrameBox, which hosts the frame's own controls
  };
  Child create(Control& control);
  void syncChild(Control& control, Child& child, float twipsPerPixel);

  FormWindow& window_;
  QWidget& surface_;
  Container& container_;
  std::map<const Control*, Child> children_;
  std::vector<const Control*> order_;  // the stacking order last applied
  WindowlessLayer layer_;
  bool synced_ = false;
  float twipsPerPixel_ = 0;
  qint64 paletteKey_ = 0;
};

// A frame: a captioned box that holds controls and takes presses on its own surface.
class FrameBox : public QGroupBox {
 public:
  static constexpr int kCaptionIndent = 6;  // pixels from the frame's left edge to its caption

  FrameBox(FormWindow& window, Frame& frame, QWidget* parent);
  ControlHost& host() { return host_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  FormWindow& window_;
  Frame& frame_;
  ControlHost host_;
};

}  // namespace tk::qt
