#pragma once
// The program's clock: one precise QTimer for each running form timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/timer.h"

class QTimer;

namespace tk::qt {

class QtClock : public tk::Clock {
 public:
  QtClock();
  ~QtClock() override;

  void start(tk::Timer& timer) override;
  void stop(tk::Timer& timer) override;
  void forget(tk::Timer& timer) override;

  // How a tick reaches the model: the front end runs it as an event and shows what it changed.
  // Without one the tick just fires.
  void setDelivery(std::function<void(const std::function<void()>&)> deliver) { deliver_ = std::move(deliver); }

  // Whether the QTimer of `timer` is counting down, and its interval (for tests); a timer never
  // started or already destroyed has none.
  bool counting(const tk::Timer& timer) const;
  int interval(const tk::Timer& timer) const;

 private:
  struct Entry {
    std::unique_ptr<QTimer> q;
    std::uint64_t generation = 0;
  };
  std::unordered_map<const tk::Timer*, Entry> timers_;
  std::uint64_t generations_ = 0;
  std::vector<const QTimer*> emitting_;  // innermost last: a tick may run a modal loop
  std::function<void(const std::function<void()>&)> deliver_;
};

}  // namespace tk::qt
