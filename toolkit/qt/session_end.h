#pragma once
// The ways a program is told to end besides a close request on its window: the signals a
// session or the system sends at log-off and shut-down (SIGTERM, SIGINT, SIGHUP), the session
// manager's end of the session, a main window destroyed from outside, and the display
// connection lost, after which the toolkit ends the program at once.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

namespace tk::qt {

class SessionEnd : public QObject, public QAbstractNativeEventFilter {
 public:
  // `end` runs from the event loop as a close request, at every signal (a second one during the
  // shut-down finds it under way and changes nothing). `lost` runs once, at the program's exit
  // while this object lives, when the display is gone: it must save from the model alone.
  SessionEnd(std::function<void()> end, std::function<void()> lost);
  ~SessionEnd() override;

  // Watches `window`'s native window: destroyed from outside, it counts as a close request.
  void watch(std::function<QWidget*()> window);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  void signalled();

  std::function<void()> end_;
  std::function<QWidget*()> window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tk::qt
