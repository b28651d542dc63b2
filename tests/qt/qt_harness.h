#pragma once
// The real front end, clock and services on Qt's offscreen platform, with the program's files
// kept in a temporary folder and a sound card assumed, so the sound option starts on.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>

#include "toolkit/qt/front_end.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"

namespace zorkun_test {

class TestServices : public tk::qt::QtServices {
 public:
  explicit TestServices(const QString& folder) : folder_(folder.toStdString()) {}
  tk::ProgramInfo program() override {
    tk::ProgramInfo info = QtServices::program();
    info.folder = folder_;
    return info;
  }
  std::string userConfigFolder() override { return folder_ + "/config"; }
  int waveOutputCount() override { return 1; }

 private:
  std::string folder_;
};

// Lets queued events, deferred deletions and posted repaints run.
inline void settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Runs the event loop until `done` holds or `ms` pass; returns whether it held.
inline bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
  QApplication::sendEvent(w, &e);
}

inline void click(QWidget* w, QPoint at, Qt::MouseButton button) {
  mouse(w, QEvent::MouseButtonPress, at, button);
  mouse(w, QEvent::MouseButtonRelease, at, button);
}

inline void key(QWidget* w, int k, const QString& text = {}, bool autoRepeat = false) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text, autoRepeat);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text, autoRepeat);
  QApplication::sendEvent(w, &release);
}

}  // namespace zorkun_test
