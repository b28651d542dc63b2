#include "toolkit/win32/win32_clock.h"

namespace tk::win32 {

namespace {
constexpr wchar_t kClass[] = L"Zorkun50Clock";
}

Win32Clock::Win32Clock() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = windowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  ::RegisterClassW(&wc);
  window_ = ::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Clock::~Win32Clock() {
  for (const auto& [id, timer] : byId_) ::KillTimer(window_, id);
  ::DestroyWindow(window_);
}

void Win32Clock::start(tk::Timer& timer) {
  // A timer keeps its id for its life.
  auto [it, added] = ids_.try_emplace(&timer, nextId_);
  if (added) ++nextId_;
  byId_[it->second] = &timer;
  // Setting an existing id again starts a full interval from now.
  ::SetTimer(window_, it->second, static_cast<UINT>(timer.Interval()), nullptr);
}

void Win32Clock::stop(tk::Timer& timer) {
  auto it = ids_.find(&timer);
  if (it == ids_.end()) return;
  ::KillTimer(window_, it->second);
  byId_.erase(it->second);
}

void Win32Clock::forget(tk::Timer& timer) {
  // Ids are never handed out again: a tick still queued for this one finds no timer.
  stop(timer);
  ids_.erase(&timer);
}

bool Win32Clock::counting(const tk::Timer& timer) const {
  auto it = ids_.find(&timer);
  return it != ids_.end() && byId_.count(it->second) > 0;
}

void Win32Clock::tick(UINT_PTR id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  tk::Timer* timer = it->second;
  auto fire = [this, id, timer] {
    // Still the same timer, still counting: it may have been stopped since the tick was queued.
    if (auto now = byId_.find(id); now != byId_.end() && now->second == timer) timer->fire();
  };
  if (deliver_)
    deliver_(fire);
  else
    fire();
}

LRESULT CALLBACK Win32Clock::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    if (auto* clock = reinterpret_cast<Win32Clock*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) clock->tick(wp);
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tk::win32
