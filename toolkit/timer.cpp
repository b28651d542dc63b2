/*
 * Decides when a form's timer counts: only while it is enabled, has a positive interval and sits
 * on a loaded form. The setters and the form's load notice meet in update(), which starts or stops
 * the clock on the difference from running_.
 */
#include "toolkit/timer.h"

#include "toolkit/app.h"
#include "toolkit/form.h"

namespace tk {

Timer::Timer(Form& form, std::string name, int interval, bool enabled)
    : Name(std::move(name)), form_(form), interval_(interval), enabled_(enabled) {
  form_.timers_.push_back(this);
}

Timer::~Timer() {
  form_.app().clock().forget(*this);
  std::erase(form_.timers_, this);
}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  update(false);
}

void Timer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  update(true);
}

void Timer::formLoaded(bool loaded) {
  formLoaded_ = loaded;
  update(false);
}

void Timer::update(bool restart) {
  bool shouldRun = enabled_ && interval_ > 0 && formLoaded_;
  // A new interval restarts a running countdown; a repeated load notice does not.
  if (shouldRun && (!running_ || restart)) form_.app().clock().start(*this);
  if (!shouldRun && running_) form_.app().clock().stop(*this);
  running_ = shouldRun;
}

void Timer::fire() {
  if (running_ && TimerEvent) TimerEvent();
}

}  // namespace tk
