#include "toolkit/win32/front_end.h"

#include <algorithm>
#include <vector>

#include "toolkit/menu.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/text.h"
#include "toolkit/win32/win32_clock.h"
#include "toolkit/win32/win32_services.h"

namespace tk::win32 {

namespace {
constexpr wchar_t kQueueClass[] = L"Zorkun50Queue";
constexpr UINT kRunQueued = WM_APP + 1;
}  // namespace

FrontEnd::FrontEnd(App& app, Win32Services& services, Win32Clock& clock)
    : onLastFormUnloaded([] { ::PostQuitMessage(0); }), app_(app), services_(services), clock_(clock) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = queueProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kQueueClass;
  ::RegisterClassW(&wc);
  queue_ = ::CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ::SetWindowLongPtrW(queue_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  services_.attach(this);
  clock_.setDelivery([this](const std::function<void()>& tick) { deliver(tick); });
}

FrontEnd::~FrontEnd() {
  services_.attach(nullptr);
  clock_.setDelivery(nullptr);
  for (auto& [form, window] : windows_) window->detach();
  windows_.clear();
  ::DestroyWindow(queue_);
}

FormWindow* FrontEnd::window(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

UINT FrontEnd::dpi() const {
  for (const Form* form : app_.forms())
    if (FormWindow* w = window(*form)) return w->dpi();
  return ::GetDpiForSystem();
}

void FrontEnd::runLater(std::function<void()> event) {
  later_.push_back(std::move(event));
  ::PostMessageW(queue_, kRunQueued, 0, 0);
}

void FrontEnd::runQueued() {
  if (later_.empty()) return;
  std::function<void()> event = std::move(later_.front());
  later_.pop_front();
  deliver(std::move(event));
}

LRESULT CALLBACK FrontEnd::queueProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kRunQueued) {
    if (auto* self = reinterpret_cast<FrontEnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->runQueued();
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void FrontEnd::deliver(std::function<void()> event) {
  if (busy_ > 0) {
    runLater(std::move(event));
    return;
  }
  ++busy_;
  event();
  --busy_;
  sync();
  // A menu asked for during the event opens now that it is over: its own loop runs the timers.
  if (busy_ == 0 && pendingMenu_ && !menuOpen_) showPendingMenu();
}

void FrontEnd::sync() {
  if (syncing_) return;
  ++busy_;
  // A window for each newly loaded form; one about to appear for the first time lets its form
  // lay itself out with its frame. That runs the model, which may load more forms.
  for (int round = 0; round < 16; ++round) {
    bool ranModel = false;
    const std::vector<Form*> forms = app_.forms();
    for (Form* form : forms) {
      if (!form->loaded()) continue;
      auto& window = windows_[form];
      if (!window) {
        // A fixed dialog belongs to the window opened before it, and stays above it.
        HWND owner = nullptr;
        for (const Form* other : forms)
          if (other != form)
            if (FormWindow* w = this->window(*other); w && !owner) owner = w->hwnd();
        window = std::make_unique<FormWindow>(*this, *form, owner);
        anyLoaded_ = true;
        if (auto it = onTopWanted_.find(form); it != onTopWanted_.end()) {
          window->setKeepOnTop(it->second);
          onTopWanted_.erase(it);
        }
      }
      if (window->needsFirstLayout()) {
        window->firstLayout();
        ranModel = true;
      }
    }
    if (!ranModel) break;
  }

  syncing_ = true;
  const auto& loaded = app_.forms();
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (std::find(loaded.begin(), loaded.end(), it->first) != loaded.end()) {
      ++it;
      continue;
    }
    it->second->detach();
    it = windows_.erase(it);
  }
  for (auto& [form, window] : windows_) window->sync();
  syncing_ = false;
  --busy_;

  if (anyLoaded_ && app_.forms().empty()) {
    anyLoaded_ = false;
    if (onLastFormUnloaded) onLastFormUnloaded();
  }
}

void FrontEnd::keepOnTop(Form& form, bool onTop) {
  if (FormWindow* w = window(form))
    w->setKeepOnTop(onTop);
  else
    onTopWanted_[&form] = onTop;
}

void FrontEnd::setFocus(Control& control) {
  if (FormWindow* w = window(control.form())) w->requestFocus();
}

void FrontEnd::popupMenu(Form& form, Menu& menu) {
  pendingMenu_ = std::make_unique<PendingMenu>(PendingMenu{&form, &menu});
}

void FrontEnd::showPendingMenu() {
  const PendingMenu pending = *pendingMenu_;
  pendingMenu_.reset();
  FormWindow* w = window(*pending.form);
  if (!w || !pending.form->loaded()) return;
  HMENU popup = ::CreatePopupMenu();
  std::vector<Menu*> items;
  for (Menu* item : pending.menu->items()) {
    if (!item->Visible) continue;
    if (item->separator()) {
      ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    items.push_back(item);
    UINT flags = MF_STRING | (item->Checked ? MF_CHECKED : MF_UNCHECKED) | (item->Enabled ? MF_ENABLED : MF_GRAYED);
    ::AppendMenuW(popup, flags, items.size(), wide(item->Caption).c_str());
  }
  // At the pointer when it is over the window's client area (always so after a press), else,
  // asked for from the keyboard, at the client area's top-left corner.
  POINT at;
  ::GetCursorPos(&at);
  RECT client;
  ::GetClientRect(w->hwnd(), &client);
  POINT inside = at;
  ::ScreenToClient(w->hwnd(), &inside);
  if (!::PtInRect(&client, inside)) {
    at = {0, 0};
    ::ClientToScreen(w->hwnd(), &at);
  }
  // The menu's window must be in front, or the menu does not close when the user clicks away.
  ::SetForegroundWindow(w->hwnd());
  menuOpen_ = true;
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenuEx(popup, TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, w->hwnd(), nullptr));
  menuOpen_ = false;
  ::DestroyMenu(popup);
  if (chosen == 0 || chosen > items.size()) return;
  Menu* item = items[chosen - 1];
  const Form* form = pending.form;
  // The choice runs once the menu has gone, as an event of its own.
  runLater([this, form, item] {
    if (window(*form) && form->loaded()) item->click();
  });
}

void FrontEnd::runModal(Form& form) {
  sync();
  if (!window(form) || !form.loaded()) return;
  // The other windows take no input while it is open, as with any modal window.
  std::vector<HWND> disabled;
  for (auto& [other, w] : windows_)
    if (other != &form && ::IsWindowEnabled(w->hwnd())) {
      ::EnableWindow(w->hwnd(), FALSE);
      disabled.push_back(w->hwnd());
    }
  // Inside the modal window's own loop, its events run as usual.
  const int outerBusy = busy_;
  busy_ = 0;
  MSG msg;
  bool quit = false;
  while (window(form) && form.loaded()) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    pump(msg);
  }
  busy_ = outerBusy;
  for (HWND h : disabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
}

namespace {

bool modifierHeld(int key) { return ::GetKeyState(key) < 0; }

// The keys that ask for a window's menu: the Menu key, and Shift+F10 for keyboards without one.
bool isMenuKey(const MSG& msg) {
  const bool ctrlAltWin =
      modifierHeld(VK_CONTROL) || modifierHeld(VK_MENU) || modifierHeld(VK_LWIN) || modifierHeld(VK_RWIN);
  if (ctrlAltWin) return false;
  if (msg.wParam == VK_APPS) return !modifierHeld(VK_SHIFT);
  return msg.wParam == VK_F10 && modifierHeld(VK_SHIFT);
}

}  // namespace

bool FrontEnd::preTranslate(MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (!down && !up) return false;
  const bool menuKey = isMenuKey(msg);
  const bool escape = msg.wParam == VK_ESCAPE && msg.message == WM_KEYDOWN;
  const bool enter = msg.wParam == VK_RETURN && msg.message == WM_KEYDOWN;
  if (!menuKey && !escape && !enter) return false;
  if (!menuKey && (modifierHeld(VK_CONTROL) || modifierHeld(VK_MENU) || modifierHeld(VK_LWIN) || modifierHeld(VK_RWIN)))
    return false;
  HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
  for (auto& [form, w] : windows_) {
    if (w->hwnd() != root) continue;
    // Taken before a focused button or box sees it, so Enter clicks once; a held key clicks once.
    // The Menu key's release is taken too: a box would follow it with a menu of its own.
    const bool repeat = (msg.lParam & (1 << 30)) != 0;
    if (down && !repeat) {
      if (menuKey)
        w->deliver([](Form& f) { f.keyMenu(); });
      else if (escape)
        w->deliver([](Form& f) { f.keyEscape(); });
      else
        w->deliver([](Form& f) { f.keyEnter(); });
    }
    return true;
  }
  return false;
}

void FrontEnd::pump(MSG& msg) {
  if (preTranslate(msg)) return;
  // Tab and the arrow keys move between a window's buttons and boxes.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  for (auto& [form, w] : windows_)
    if (w->hwnd() == root && ::IsDialogMessageW(root, &msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

int FrontEnd::run() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) pump(msg);
  return static_cast<int>(msg.wParam);
}

void FrontEnd::runPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    pump(msg);
  }
}

void FrontEnd::framePainted() {
  if (firstFrameSeen_) return;
  firstFrameSeen_ = true;
  if (onFirstFrame) onFirstFrame();
}

}  // namespace tk::win32
