#pragma once
// The program's clock: one precise QTimer for each running form timer.
#include <functional>
#include <memory>
#include <unordered_map>

#include "toolkit/timer.h"

class QTimer;

namespace tk::qt {

class QtClock : public tk::Clock {
 public:
  QtClock();
  ~QtClock() override;

  void start(tk::Timer& timer) override;
  void stop(tk::Timer& timer) override;

  // How a tick reaches the model: the front end runs it as an event and shows what it changed.
  // Without one the tick just fires.
  void setDelivery(std::function<void(const std::function<void()>&)> deliver) { deliver_ = std::move(deliver); }

  // Whether the QTimer of `timer` is counting down, and its interval (for tests).
  bool counting(const tk::Timer& timer) const;
  int interval(const tk::Timer& timer) const;

 private:
  std::unordered_map<const tk::Timer*, std::unique_ptr<QTimer>> timers_;
  std::function<void(const std::function<void()>&)> deliver_;
};

}  // namespace tk::qt
