#include "toolkit/qt/qt_clock.h"

#include <QTimer>
#include <algorithm>

namespace tk::qt {

QtClock::QtClock() = default;
QtClock::~QtClock() = default;

void QtClock::start(tk::Timer& timer) {
  auto& entry = timers_[&timer];
  if (!entry.q) {
    entry.q = std::make_unique<QTimer>();
    entry.q->setTimerType(Qt::PreciseTimer);
    entry.generation = ++generations_;
    // A tick may be queued behind a busy event: by the time it runs, the timer it names may be
    // gone, or another one may live at the same address. The generation tells them apart.
    QTimer* q = entry.q.get();
    QObject::connect(q, &QTimer::timeout, [this, q, t = &timer, generation = entry.generation] {
      auto fire = [this, t, generation] {
        auto it = timers_.find(t);
        if (it != timers_.end() && it->second.generation == generation) t->fire();
      };
      emitting_.push_back(q);
      if (deliver_)
        deliver_(fire);
      else
        fire();
      emitting_.pop_back();
    });
  }
  entry.q->start(timer.Interval());  // a full interval from now, also when it was already counting
}

void QtClock::stop(tk::Timer& timer) {
  // The QTimer is kept for the next start: the model stops a timer from inside its own tick.
  if (auto it = timers_.find(&timer); it != timers_.end()) it->second.q->stop();
}

void QtClock::forget(tk::Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  std::unique_ptr<QTimer> q = std::move(it->second.q);
  timers_.erase(it);
  q->stop();
  // A timer destroyed inside its own tick: its QTimer is still emitting and goes once it is done.
  if (std::find(emitting_.begin(), emitting_.end(), q.get()) != emitting_.end()) {
    q->disconnect();
    q.release()->deleteLater();
  }
}

bool QtClock::counting(const tk::Timer& timer) const {
  auto it = timers_.find(&timer);
  return it != timers_.end() && it->second.q->isActive();
}

int QtClock::interval(const tk::Timer& timer) const {
  auto it = timers_.find(&timer);
  return it == timers_.end() ? -1 : it->second.q->interval();
}

}  // namespace tk::qt
