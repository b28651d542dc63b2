/*
 * Keeps one entry per running timer and steps now_ from due time to due time, so a handler sees
 * the moment its timer fell due.
 */
#include "toolkit/virtual_clock.h"

#include <algorithm>

namespace tk {

void VirtualClock::start(Timer& timer) {
  stop(timer);
  entries_.push_back({&timer, now_ + timer.Interval(), nextOrder_++});
}

void VirtualClock::stop(Timer& timer) {
  std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

void VirtualClock::advance(std::int64_t ms) {
  const std::int64_t end = now_ + ms;
  for (;;) {
    auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == entries_.end() || next->due > end) break;
    now_ = next->due;
    Timer* timer = next->timer;
    // Due again one interval on, unless the handler stops or restarts it.
    next->due = now_ + timer->Interval();
    next->order = nextOrder_++;
    // Fired last: the handler may start or stop timers, which invalidates next.
    timer->fire();
  }
  now_ = end;
}

}  // namespace tk
