#pragma once
// A clock that moves only when told: advance(ms) fires every timer that falls due, in time order.
#include <cstdint>
#include <vector>

#include "toolkit/timer.h"

namespace tk {

class VirtualClock : public Clock {
 public:
  void start(Timer& timer) override;
  void stop(Timer& timer) override;

  // Moves time on by `ms`, firing each timer as it falls due (earliest first; timers due at
  // the same moment fire in the order they were started).
  void advance(std::int64_t ms);
  std::int64_t now() const { return now_; }
  bool anyRunning() const { return !entries_.empty(); }

 private:
  struct Entry {
    Timer* timer;
    std::int64_t due;
    std::uint64_t order;
  };
  std::vector<Entry> entries_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace tk
