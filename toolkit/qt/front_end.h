#pragma once
// The Qt front end: shows every loaded form of an App in its own window and drives it. It
// keeps no game state: after every event it delivers to the model (a press, a key, a click,
// an edit, a tick, a change of the window, a close request, a menu choice) it brings the
// widgets up to the model and repaints what changed, so the result is on the very next frame.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

#include "toolkit/app.h"
#include "toolkit/form.h"
#include "toolkit/qt/native_presses.h"

namespace tk {
class Menu;
}

namespace tk::qt {

class FormWindow;
class QtServices;
class QtClock;

class FrontEnd : public QObject {
 public:
  FrontEnd(App& app, QtServices& services, QtClock& clock);
  ~FrontEnd() override;

  App& app() const { return app_; }

  // Shows the model as it is now: a window for each newly loaded form, none for an unloaded
  // one, and every property of every control.
  void sync();
  // Runs one event in the model, then syncs. An event that comes while the model is busy
  // (inside another event, or during a sync) runs right after, as an event of its own.
  void deliver(std::function<void()> event);
  bool busy() const { return busy_ > 0; }
  bool syncing() const { return syncing_; }

  FormWindow* window(const Form& form) const;
  // Where the window system put the presses, in device pixels.
  NativePresses& nativePresses() { return nativePresses_; }
  // The pop-up menu now open, or null.
  QMenu* openMenu() const { return menu_; }

  // What the services ask for.
  void keepOnTop(Form& form, bool onTop);
  void popupMenu(Form& form, Menu& menu);
  void setFocus(Control& control);
  void runModal(Form& form);

  // Runs when the last loaded form is unloaded; quits the application unless replaced.
  std::function<void()> onLastFormUnloaded;
  // Runs once, after the first frame of the first window has been painted.
  std::function<void()> onFirstFrame;
  void framePainted();

  // The frame insets last seen on a window with this border (else on any window), for the
  // next one to open: its client area then has the right size from the start.
  FrameInsets insetsFor(WindowBorder border) const;
  void noteInsets(WindowBorder border, FrameInsets insets);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void runLater(std::function<void()> event);

  App& app_;
  QtServices& services_;
  QtClock& clock_;
  std::map<const Form*, FormWindow*> windows_;
  std::map<const Form*, bool> onTopWanted_;  // asked for before the window existed
  std::map<WindowBorder, FrameInsets> insets_;
  QPointer<QMenu> menu_;
  NativePresses nativePresses_;
  int busy_ = 0;
  bool syncing_ = false;
  bool anyLoaded_ = false;
  bool firstFrameSeen_ = false;
};

}  // namespace tk::qt
