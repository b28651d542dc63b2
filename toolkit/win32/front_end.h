#pragma once
// The Win32 front end: shows every loaded form of an App in its own window and drives it. It
// keeps no game state: after every event it delivers to the model (a press, a key, a click,
// an edit, a tick, a change of the window, a close request, a menu choice) it brings the
// windows up to the model and repaints what changed, so the result is on the very next frame.
#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "toolkit/app.h"
#include "toolkit/form.h"

namespace tk {
class Menu;
}

namespace tk::win32 {

class FormWindow;
class Win32Services;
class Win32Clock;

class FrontEnd {
 public:
  FrontEnd(App& app, Win32Services& services, Win32Clock& clock);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  App& app() const { return app_; }

  // Shows the model as it is now: a window for each newly loaded form, none for an unloaded one.
  void sync();
  // Runs one event in the model, then syncs. An event that comes while the model is busy runs
  // right after, as an event of its own.
  void deliver(std::function<void()> event);
  // Runs the message loop until the last form has gone; returns the exit code.
  int run();
  // Handles the messages already waiting, then returns (for tests).
  void runPending();

  FormWindow* window(const Form& form) const;
  // The DPI of the main window's monitor, else the system's.
  UINT dpi() const;

  // What the services ask for.
  void keepOnTop(Form& form, bool onTop);
  void popupMenu(Form& form, Menu& menu);
  void setFocus(Control& control);
  void runModal(Form& form);

  // Runs when the last loaded form is unloaded; ends the message loop unless replaced.
  std::function<void()> onLastFormUnloaded;
  // Runs once, after the first frame of the first window has been painted.
  std::function<void()> onFirstFrame;
  void framePainted();

 private:
  static LRESULT CALLBACK queueProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void runLater(std::function<void()> event);
  void runQueued();
  // Takes the keys that belong to the form wherever the focus is; true when it took the message.
  bool preTranslate(MSG& msg);
  void pump(MSG& msg);
  void showPendingMenu();

  App& app_;
  Win32Services& services_;
  Win32Clock& clock_;
  HWND queue_ = nullptr;  // a message-only window: events queued for later arrive through it
  std::deque<std::function<void()>> later_;
  std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
  std::map<const Form*, bool> onTopWanted_;  // asked for before the window existed
  struct PendingMenu {
    const Form* form;
    Menu* menu;
  };
  std::unique_ptr<PendingMenu> pendingMenu_;
  bool menuOpen_ = false;
  int busy_ = 0;
  bool syncing_ = false;
  bool anyLoaded_ = false;
  bool firstFrameSeen_ = false;
};

}  // namespace tk::win32
