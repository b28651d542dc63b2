#pragma once
// A form's timer. Enabling a timer that was off starts a full interval; changing the interval
// of a running timer starts it again.
#include <functional>
#include <string>

namespace tk {

class Form;
class Clock;

class Timer {
 public:
  Timer(Form& form, std::string name, int interval, bool enabled);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  std::string Name;
  std::function<void()> TimerEvent;

  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);
  int Interval() const { return interval_; }
  void setInterval(int ms);

  // Whether the clock is counting it down: enabled, with an interval, on a loaded form.
  bool running() const { return running_; }
  // Called by the clock when the interval has run out.
  void fire();
  // The form loads or unloads: timers count only on a loaded form.
  void formLoaded(bool loaded);

 private:
  void update(bool restart);
  Form& form_;
  int interval_;
  bool enabled_;
  bool running_ = false;
  bool formLoaded_ = false;
};

// Runs the timers: a real clock in the program, a virtual one in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  // Starts (or starts again) a full interval from now.
  virtual void start(Timer& timer) = 0;
  virtual void stop(Timer& timer) = 0;
  // The timer is being destroyed: nothing of it may be kept or fire again.
  virtual void forget(Timer& timer) { stop(timer); }
};

}  // namespace tk
