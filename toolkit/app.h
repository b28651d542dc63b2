#pragma once
// The running program: its services, its clock and the forms now loaded, in the order opened.
#include <algorithm>
#include <vector>

namespace tk {

class Services;
class Clock;
class Form;

class App {
 public:
  App(Services& services, Clock& clock) : services_(services), clock_(clock) {}
  Services& services() const { return services_; }
  Clock& clock() const { return clock_; }
  const std::vector<Form*>& forms() const { return forms_; }

  void formLoaded(Form& f) { forms_.push_back(&f); }
  void formUnloaded(Form& f) { std::erase(forms_, &f); }

 private:
  Services& services_;
  Clock& clock_;
  std::vector<Form*> forms_;
};

}  // namespace tk
