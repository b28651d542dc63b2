#include "toolkit/qt/qt_clock.h"

#include <QTimer>

namespace tk::qt {

QtClock::QtClock() = default;
QtClock::~QtClock() = default;

void QtClock::start(tk::Timer& timer) {
  auto& q = timers_[&timer];
  if (!q) {
    q = std::make_unique<QTimer>();
    q->setTimerType(Qt::PreciseTimer);
    QObject::connect(q.get(), &QTimer::timeout, [this, &timer] {
      if (deliver_)
        deliver_([&timer] { timer.fire(); });
      else
        timer.fire();
    });
  }
  q->start(timer.Interval());  // a full interval from now, also when it was already counting
}

void QtClock::stop(tk::Timer& timer) {
  // The QTimer is kept for the next start: the model stops a timer from inside its own tick.
  if (auto it = timers_.find(&timer); it != timers_.end()) it->second->stop();
}

bool QtClock::counting(const tk::Timer& timer) const {
  auto it = timers_.find(&timer);
  return it != timers_.end() && it->second->isActive();
}

int QtClock::interval(const tk::Timer& timer) const {
  auto it = timers_.find(&timer);
  return it == timers_.end() ? -1 : it->second->interval();
}

}  // namespace tk::qt
