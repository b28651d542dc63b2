#pragma once
// The top-level window of one form: its caption, icon, border, placement, state and mouse
// pointer follow the model; its client area is a canvas that paints the windowless controls
// and holds the windowed ones. What the platform does to it goes back to the model.
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "toolkit/form.h"

class QEventLoop;

namespace tk::qt {

class FrontEnd;
class ControlHost;
class FormWindow;

class Canvas : public QWidget {
 public:
  Canvas(FormWindow& window);
  ControlHost& host() { return *host_; }
  void setHost(std::unique_ptr<ControlHost> host);
  ~Canvas() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  FormWindow& window_;
  std::unique_ptr<ControlHost> host_;
};

class FormWindow : public QWidget {
 public:
  FormWindow(FrontEnd& frontEnd, Form& form);
  ~FormWindow() override;

  FrontEnd& frontEnd() const { return frontEnd_; }
  // The form shown, or null once it has been unloaded: then nothing reaches the model.
  Form* form() const { return form_; }
  void detach();

  // Brings the window up to the model: everything but its first showing's layout, which the
  // front end runs before (see needsFirstLayout).
  void sync();
  // A window about to be shown for the first time: its form lays itself out once at the
  // size it gets, as every window does when it first appears.
  bool needsFirstLayout() const;
  void markFirstLayoutDone() { firstLayoutDone_ = true; }
  // Asks the window manager for the frame it will put round this window, not yet shown, and
  // tells the front end when it answers.
  void askFrameInsets();

  Canvas& canvas() { return *canvas_; }
  float twipsPerPixel() const;
  QWidget* widgetOf(const Control* control) const;
  // The control a widget shows, or null.
  Control* controlOf(const QObject* widget) const { return registry_.value(widget, nullptr); }
  void registerWidget(const QObject* widget, Control* control) { registry_.insert(widget, control); }
  void unregisterWidget(const QObject* widget) { registry_.remove(widget); }
  // Whether `control` is still one of this form's controls.
  bool holds(const Control* control) const;

  // Runs an event of this window's form, or of one of its controls, in the model.
  void deliver(std::function<void(Form&)> event);
  void deliverToControl(Control* control, std::function<void(Control&)> event);

  void setKeepOnTop(bool onTop);
  void requestFocus(Control* control);
  void setModalLoop(QEventLoop* loop) { modalLoop_ = loop; }
  QEventLoop* modalLoop() const { return modalLoop_; }
  void framePainted();

  // A press on the canvas at pixel coordinates.
  void pressed(QMouseEvent& event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applyFlags();
  void syncPlacement(float tpp);
  void syncCursor();
  void placementChanged();
  void reportPlacement();

  FrontEnd& frontEnd_;
  Form* form_;
  Canvas* canvas_;
  QHash<const QObject*, Control*> registry_;

  // What the model and the window last agreed on, so only the model's own changes are pushed.
  Rect known_{-1, -1, -1, -1};
  WindowState knownState_ = WindowState::Normal;
  QSize pushedClient_;  // the client size last asked of the window
  bool firstLayoutDone_ = false;
  bool framedBeforeShown_ = false;  // the window manager told its frame before it was shown
  bool placementQueued_ = false;
  bool onTop_ = false;
  bool painted_ = false;     // the window has shown its first frame
  bool framed_ = false;      // the window manager's frame has been seen around it
  bool shown_ = false;       // the window has been shown, in any state
  bool normalSeen_ = false;  // the window has been seen in the normal state
  bool restoring_ = false;   // coming back to the normal placement after opening in another state
  QSize sizeNotNormal_;      // the client size last seen maximised or minimised

  QString caption_, iconSource_;
  Colour background_{1, 2, 3, SystemColour::None};
  // The pointer last set: kind, picture and hot spot.
  MousePointer pointer_ = MousePointer::Default;
  std::string pointerPicture_;
  int pointerHotX_ = -1, pointerHotY_ = -1;
  qreal pointerDpr_ = 0;

  Control* focused_ = nullptr;
  bool focusRequested_ = false;
  QEventLoop* modalLoop_ = nullptr;
};

// The model's state of a Qt window state.
WindowState toolkitState(Qt::WindowStates states);

// Gives a form the frame insets of its window. A fixed dialog keeps its client size: its outer
// size takes the new frame on, evenly around its middle.
void takeFrameInsets(Form& form, FrameInsets insets);

}  // namespace tk::qt
