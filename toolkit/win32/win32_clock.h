#pragma once
// The program's clock: one SetTimer timer on a message-only window for each running form timer.
#include <windows.h>

#include <functional>
#include <map>

#include "toolkit/timer.h"

namespace tk::win32 {

class Win32Clock : public tk::Clock {
 public:
  Win32Clock();
  ~Win32Clock() override;
  Win32Clock(const Win32Clock&) = delete;
  Win32Clock& operator=(const Win32Clock&) = delete;

  void start(tk::Timer& timer) override;
  void stop(tk::Timer& timer) override;
  void forget(tk::Timer& timer) override;

  // How a tick reaches the model: the front end runs it as an event and shows what it changed.
  void setDelivery(std::function<void(const std::function<void()>&)> deliver) { deliver_ = std::move(deliver); }
  bool counting(const tk::Timer& timer) const;

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void tick(UINT_PTR id);

  HWND window_ = nullptr;
  std::map<UINT_PTR, tk::Timer*> byId_;
  std::map<const tk::Timer*, UINT_PTR> ids_;
  UINT_PTR nextId_ = 1;
  std::function<void(const std::function<void()>&)> deliver_;
};

}  // namespace tk::win32
