#include "toolkit/qt/session_end.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <cstdlib>

#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace tk::qt {

namespace {

// A signal handler may only write to a descriptor: the byte wakes the event loop, where the
// shut-down runs as any other event.
int wakeFds[2] = {-1, -1};
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFds[1], &byte, 1);
}

// What to save when the display goes: the toolkit then calls exit(), which runs this.
std::function<void()>* lostDisplay = nullptr;
void atExit() {
  if (!lostDisplay) return;
  std::function<void()> lost = std::move(*lostDisplay);
  lostDisplay = nullptr;
  if (lost) lost();
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> end, std::function<void()> lost) : end_(std::move(end)) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) == 0) {
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { signalled(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
  }
  // The session manager ends the session: the program closes as at log-off, and is not started
  // again with the next session.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    manager.setRestartHint(QSessionManager::RestartNever);
    end_();
  });
  static bool registered = false;
  if (!registered) registered = std::atexit(atExit) == 0;
  lostDisplay = new std::function<void()>(std::move(lost));
  qGuiApp->installNativeEventFilter(this);
}

SessionEnd::~SessionEnd() {
  qGuiApp->removeNativeEventFilter(this);
  delete lostDisplay;
  lostDisplay = nullptr;
  if (notifier_) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    close(wakeFds[0]);
    close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
  }
}

void SessionEnd::watch(std::function<QWidget*()> window) { window_ = std::move(window); }

void SessionEnd::signalled() {
  char bytes[16];
  while (recv(wakeFds[0], bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
  }
  end_();
}

bool SessionEnd::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)
  if (type != "xcb_generic_event_t" || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
  // Only the native window the main window has now: one the toolkit replaced is not its own.
  QWidget* w = window_();
  if (w && w->testAttribute(Qt::WA_WState_Created) && destroyed->window == static_cast<xcb_window_t>(w->winId()))
    QMetaObject::invokeMethod(
        this, [this] { end_(); }, Qt::QueuedConnection);
#else
  (void)type;
  (void)message;
#endif
  return false;
}

}  // namespace tk::qt
