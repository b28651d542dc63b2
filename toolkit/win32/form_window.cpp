/*
 * Shows a form and its controls as Win32 windows and turns window messages back into events on the
 * model. FormWindow::sync() carries model state outwards: it hands the controls to a ControlHost,
 * which keeps one native window per shown windowed control, and a frame has a FrameSurface with a
 * host of its own, so nesting recurses. Input travels the other way through deliver(), which
 * checks that window and form still belong together before the event runs. The syncing flags keep
 * changes made by a sync from coming back as user input, and known_ and knownState_ do the same
 * for placement.
 */
#include "toolkit/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/win32/front_end.h"
#include "toolkit/win32/pictures.h"
#include "toolkit/win32/text.h"

namespace tk::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"Zorkun50Form";
constexpr wchar_t kFrameClass[] = L"Zorkun50Frame";

// Called from the constructors of both window types; the flag makes later calls return at once.
// One structure serves both registrations, so what differs for the frame class has to be set again
// before the second.
void registerClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // No CS_DBLCLKS: the second press of a double click is a press like any other, a shot.
  wc.lpfnWndProc = FormWindow::windowProc;
  wc.lpszClassName = kFormClass;
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  ::RegisterClassExW(&wc);
  wc.lpfnWndProc = FrameSurface::windowProc;
  wc.lpszClassName = kFrameClass;
  wc.hIcon = nullptr;
  ::RegisterClassExW(&wc);
}

// Compares addresses only and never reads through control, so it may be asked about a control that
// has already been destroyed. Frames are searched to any depth, their windowless controls
// included.
bool holdsIn(const Container& container, const Control* control) {
  for (const Control* c : container.windowedControls()) {
    if (c == control) return true;
    if (c->kind() == ControlKind::Frame && holdsIn(static_cast<const Frame&>(*c), control)) return true;
  }
  const auto& windowless = container.windowlessControls();
  return std::find(windowless.begin(), windowless.end(), control) != windowless.end();
}

// The extra character is room for the terminator that GetWindowTextW writes; the string is then
// cut to the count it returns, so an empty window gives an empty string.
std::wstring windowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// 0 means that the message is no button press, and pressed() drops it.
int toolkitButton(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return LeftButton;
    case WM_RBUTTONDOWN:
      return RightButton;
    case WM_MBUTTONDOWN:
      return MiddleButton;
    default:
      return 0;
  }
}

bool sameInsets(const FrameInsets& a, const FrameInsets& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift with Alt gives 5. Mouse messages carry no
// flag for Alt, so it is read from the key state, which is negative while the key is down.
int toolkitShift(WPARAM wp) {
  return (wp & MK_SHIFT ? 1 : 0) | (wp & MK_CONTROL ? 2 : 0) | (::GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// ---- ControlHost ------------------------------------------------------------------------------

ControlHost::ControlHost(FormWindow& window, HWND surface, Container& container)
    : window_(window), surface_(surface), container_(container) {}

ControlHost::~ControlHost() {
  // The container may be gone already: only the windows are touched here.
  for (auto& [control, child] : children_) {
    // The frame surface destroys its own window here, which is why the handle is tested with
    // IsWindow before it is destroyed below.
    child.frame.reset();
    if (child.hwnd && ::IsWindow(child.hwnd)) ::DestroyWindow(child.hwnd);
    if (child.brush) ::DeleteObject(child.brush);
  }
}

// Makes the native window hidden, empty and without size; syncChild() then places, fills and shows
// it. A kind without a case leaves child.hwnd null.
void ControlHost::create(Control& control, Child& child) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  switch (control.kind()) {
    // BS_NOTIFY makes the button report BN_SETFOCUS, which command() needs to follow the focus.
    case ControlKind::CommandButton:
      // Enter and Esc reach the model through the front end; the button only shows which it is.
      child.hwnd = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 0, 0, 0,
                                     surface_, nullptr, instance, nullptr);
      break;
    case ControlKind::TextBox:
      child.hwnd = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, surface_,
                                     nullptr, instance, nullptr);
      break;
    case ControlKind::Frame:
      child.frame = std::make_unique<FrameSurface>(window_, static_cast<Frame&>(control), surface_);
      child.hwnd = child.frame->hwnd();
      break;
    default:
      break;
  }
}

// Knows only the direct children of this surface. A control inside a frame belongs to the frame's
// host, which gets that control's notifications through FrameSurface::windowProc.
Control* ControlHost::controlOf(HWND hwnd) {
  for (auto& [control, child] : children_)
    if (child.hwnd == hwnd) return const_cast<Control*>(control);
  return nullptr;
}

// Sets a property of a button or box only where it differs from what the window has, which spares
// an unchanged control a repaint. It runs for a new window as well as an old one, so creation
// needs no filling code of its own.
void ControlHost::syncChild(Control& control, Child& child, float tpp, UINT dpi) {
  HWND w = child.hwnd;
  // Placed first: a box scrolls its text to fit the width it has when the text is set.
  const RECT r = pixelRect(control.Left, control.Top, control.Width, control.Height, tpp);
  // GetWindowRect answers in screen coordinates; both corners are mapped to the surface so that
  // they can be compared with r.
  RECT now;
  ::GetWindowRect(w, &now);
  ::MapWindowPoints(HWND_DESKTOP, surface_, reinterpret_cast<POINT*>(&now), 2);
  if (now.left != r.left || now.top != r.top || now.right != r.right || now.bottom != r.bottom)
    ::SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  switch (control.kind()) {
    case ControlKind::CommandButton: {
      auto& model = static_cast<CommandButton&>(control);
      const std::wstring caption = wide(model.Caption.get());
      if (caption != child.text) {
        child.text = caption;
        ::SetWindowTextW(w, caption.c_str());
      }
      // BM_SETSTYLE replaces the button's style bits, so BS_NOTIFY is passed again; without it the
      // button would stop reporting the focus.
      if (model.Default != child.isDefault) {
        child.isDefault = model.Default;
        ::SendMessageW(w, BM_SETSTYLE, model.Default ? BS_DEFPUSHBUTTON | BS_NOTIFY : BS_PUSHBUTTON | BS_NOTIFY, TRUE);
      }
      HFONT font = fontOf(model.Font, dpi);
      if (reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)) != font)
        ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      break;
    }
    case ControlKind::TextBox: {
      auto& model = static_cast<TextBox&>(control);
      const std::wstring text = wide(model.Text());
      // Compared with the window's own text, not with a remembered copy, because typing changes
      // the window before the model hears of it.
      if (text != windowText(w)) {
        // The selection and the old length must be read before SetWindowTextW, which replaces the
        // text and resets the caret.
        DWORD start = 0, end = 0;
        ::SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const int shown = static_cast<int>(windowText(w).size());
        ::SetWindowTextW(w, text.c_str());
        // In a box being typed in, the caret stays where typing left it, moved by what the filter
        // took out; elsewhere the text shows from its start.
        if (::GetFocus() == w) {
          // With 5 characters in the window, the caret after the third and 4 characters in the
          // model, the caret goes to 3 + 4 - 5 = 2. The clamp keeps it inside the text when the
          // model's text is much shorter.
          const int caret = std::clamp(static_cast<int>(end) + static_cast<int>(text.size()) - shown, 0,
                                       static_cast<int>(text.size()));
          ::SendMessageW(w, EM_SETSEL, caret, caret);
        }
      }
      if (((::GetWindowLongW(w, GWL_STYLE) & ES_READONLY) != 0) != model.Locked)
        ::SendMessageW(w, EM_SETREADONLY, model.Locked, 0);
      const bool framed = model.BorderStyle != BorderStyle::None;
      const LONG ex = ::GetWindowLongW(w, GWL_EXSTYLE);
      // Windows caches the frame of a window, so the new edge shows only after the SetWindowPos
      // call with SWP_FRAMECHANGED.
      if (((ex & WS_EX_CLIENTEDGE) != 0) != framed) {
        ::SetWindowLongW(w, GWL_EXSTYLE, framed ? ex | WS_EX_CLIENTEDGE : ex & ~WS_EX_CLIENTEDGE);
        ::SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
      }
      HFONT font = fontOf(model.Font, dpi);
      if (reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)) != font)
        ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      const COLORREF fore = colourOf(model.ForeColor), back = colourOf(model.BackColor);
      // The brush fills the box's background when colours() answers for it. It belongs to the
      // child entry, so the old one is deleted before a new one takes its place.
      if (!child.brush || fore != child.fore || back != child.back) {
        if (child.brush) ::DeleteObject(child.brush);
        child.brush = ::CreateSolidBrush(back);
        child.fore = fore;
        child.back = back;
        ::InvalidateRect(w, nullptr, TRUE);
      }
      break;
    }
    case ControlKind::Frame:
      // Reads the client size, so it has to follow the placing above. The frame's own host then
      // syncs the controls inside it, further frames included.
      child.frame->shape(dpi);
      child.frame->host().sync(tpp, dpi);
      ::InvalidateRect(w, nullptr, FALSE);
      break;
    default:
      break;
  }
  if ((::IsWindowEnabled(w) != FALSE) != control.Enabled) ::EnableWindow(w, control.Enabled);
  // Read from the style bit because IsWindowVisible also answers no while a parent is hidden,
  // which would make a control on a hidden frame look changed at each sync.
  const bool visible = (::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != control.Visible) ::ShowWindow(w, control.Visible ? SW_SHOWNA : SW_HIDE);
}

void ControlHost::sync(float tpp, UINT dpi) {
  // Setting a text or moving the focus sends notifications at once, inside the call; while this
  // flag is up, command() swallows them instead of reporting a user's edit.
  syncing_ = true;
  const auto& windowed = container_.windowedControls();
  // Windows of controls that are gone go with them.
  for (auto it = children_.begin(); it != children_.end();) {
    // The key may point to a control that no longer exists, so it is looked up in the live list
    // before kind() is called on it. A different kind means that a new control has come to an old
    // one's address, and the old window does not fit it.
    const bool present = std::find(windowed.begin(), windowed.end(), it->first) != windowed.end();
    if (present && it->first->kind() == it->second.kind) {
      ++it;
      continue;
    }
    it->second.frame.reset();
    if (it->second.hwnd) ::DestroyWindow(it->second.hwnd);
    if (it->second.brush) ::DeleteObject(it->second.brush);
    it = children_.erase(it);
  }
  for (Control* control : windowed) {
    auto it = children_.find(control);
    if (it == children_.end()) {
      // A control gets its window when it first shows: the hidden panels cost nothing at start-up.
      if (!control->Visible) continue;
      Child child;
      child.kind = control->kind();
      create(*control, child);
      // No entry is kept without a window, so the next sync tries again.
      if (!child.hwnd) continue;
      it = children_.emplace(control, std::move(child)).first;
    }
    syncChild(*control, it->second, tpp, dpi);
  }
  // Later in the list is nearer the front.
  if (!std::equal(order_.begin(), order_.end(), windowed.begin(), windowed.end())) {
    // Raising each window in turn leaves the last one in front: A, B, C ends with C on top. The
    // order is remembered, so an unchanged list moves nothing.
    for (Control* control : windowed)
      if (auto it = children_.find(control); it != children_.end())
        ::SetWindowPos(it->second.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    order_.assign(windowed.begin(), windowed.end());
  }
  // Windowless controls have no window to update; the layer returns the rectangles of the surface
  // that must be painted again for them.
  for (const RECT& r : layer_.sync(container_, tpp, dpi)) ::InvalidateRect(surface_, &r, FALSE);
  syncing_ = false;
}

// Searches this host first, then the hosts of its frames. Null for a windowless control, and for
// one that has not been shown yet.
HWND ControlHost::windowOf(const Control* control) const {
  if (auto it = children_.find(control); it != children_.end()) return it->second.hwnd;
  for (const auto& [c, child] : children_)
    if (child.frame)
      if (HWND w = child.frame->host().windowOf(control)) return w;
  return nullptr;
}

// The result says whether the sending window is one of this host's children, not whether an event
// came of it; on false the window procedure goes on to its default handling.
bool ControlHost::command(HWND hwnd, WORD code) {
  Control* control = controlOf(hwnd);
  if (!control) return false;
  if (syncing_ || window_.syncing()) return true;  // the front end's own changes are no events
  switch (code) {
    // Codes of all control classes arrive in the same switch, so the kind is checked before the
    // cast.
    case BN_CLICKED:
      if (control->kind() == ControlKind::CommandButton)
        window_.deliverToControl(control, [](Control& b) { static_cast<CommandButton&>(b).click(); });
      break;
    case EN_CHANGE:
      if (control->kind() == ControlKind::TextBox) {
        // The text is taken now and carried in the event, since the box may hold something else by
        // the time the event runs. If the model settles on a different text, the next sync writes
        // that back to the box.
        const std::string proposed = utf8(windowText(hwnd));
        window_.deliverToControl(control, [proposed](Control& box) { static_cast<TextBox&>(box).userEdit(proposed); });
      }
      break;
    case EN_SETFOCUS:
    case BN_SETFOCUS:
      // The user moved the focus: the control now focused is the form's active control.
      if (window_.form() && window_.form()->activeControl() != control)
        window_.deliverToControl(control, [](Control& c) { c.setFocus(); });
      break;
    default:
      break;
  }
  return true;
}

// Sets the text colours on the box's device context and returns the background brush, which stays
// owned by the child entry. Only text boxes are given a brush, so other windows end with null and
// keep the system's colours.
HBRUSH ControlHost::colours(HWND hwnd, HDC dc) {
  for (auto& [control, child] : children_)
    if (child.hwnd == hwnd && child.brush) {
      ::SetTextColor(dc, child.fore);
      ::SetBkColor(dc, child.back);
      return child.brush;
    }
  for (auto& [control, child] : children_)
    if (child.frame)
      if (HBRUSH b = child.frame->host().colours(hwnd, dc)) return b;
  return nullptr;
}

// ---- FrameSurface -----------------------------------------------------------------------------

FrameSurface::FrameSurface(FormWindow& window, Frame& frame, HWND parent) : window_(window), frame_(frame) {
  registerClasses();
  // A control parent: Tab moves into the frame's buttons and boxes.
  hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                            nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Comes after the window, whose handle the host needs as the parent of its controls.
  host_ = std::make_unique<ControlHost>(window, hwnd_, frame);
}

FrameSurface::~FrameSurface() {
  // The controls' windows go while their parent still exists. Clearing the user data then sends
  // any message of the destruction to the default procedure instead of this half-destroyed object.
  host_.reset();
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

// Measures the caption in the frame's font; shape() and paint() both use it, so the region and the
// drawing agree. With scaled() giving 8 and 4, a caption 50 wide and 16 high yields a strip from 8
// to 62 and a line at 8. An empty caption gives an empty strip, but the line still sits at half
// the text height.
RECT FrameSurface::captionStrip(HDC dc, UINT dpi, int* lineTop) const {
  HGDIOBJ old = ::SelectObject(dc, fontOf(frame_.Font, dpi));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  *lineTop = metrics.tmHeight / 2;
  RECT strip{0, 0, 0, 0};
  if (!frame_.Caption->empty()) {
    const std::wstring caption = wide(frame_.Caption.get());
    SIZE size{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    const int pad = scaled(8, dpi);
    strip = {pad, 0, pad + size.cx + scaled(4, dpi), metrics.tmHeight};
  }
  ::SelectObject(dc, old);
  return strip;
}

// Cuts the window to the box below the line plus the caption's strip, so what lies behind the
// frame shows beside the caption.
void FrameSurface::shape(UINT dpi) {
  RECT client;
  ::GetClientRect(hwnd_, &client);
  HDC dc = ::GetDC(hwnd_);
  int lineTop = 0;
  const RECT strip = captionStrip(dc, dpi, &lineTop);
  ::ReleaseDC(hwnd_, dc);
  // With the same strip and size the region already set is kept, which saves the redraw that
  // SetWindowRgn would cause.
  if (::EqualRect(&strip, &shaped_) && shapedSize_.cx == client.right && shapedSize_.cy == client.bottom) return;
  shaped_ = strip;
  shapedSize_ = {client.right, client.bottom};
  HRGN region = ::CreateRectRgn(0, lineTop, client.right, client.bottom);
  // A long caption is cut short of the right edge, as paint() cuts its text: with a client width
  // of 60 and a margin of 8, a strip ending at 62 ends at 52.
  HRGN caption =
      ::CreateRectRgn(strip.left, strip.top, std::min(strip.right, client.right - scaled(8, dpi)), strip.bottom);
  ::CombineRgn(region, region, caption, RGN_OR);
  ::DeleteObject(caption);
  ::SetWindowRgn(hwnd_, region, TRUE);  // the window owns the region from now on
}

void FrameSurface::paint() {
  PAINTSTRUCT ps;
  HDC screen = ::BeginPaint(hwnd_, &ps);
  RECT client;
  ::GetClientRect(hwnd_, &client);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would pass that on. At least one pixel each way, since the client area can be empty.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  const UINT dpi = window_.dpi();
  ::SetDCBrushColor(dc, colourOf(frame_.BackColor));
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  // An etched box whose top runs through the middle of the caption, as a group box draws it.
  int lineTop = 0;
  RECT text = captionStrip(dc, dpi, &lineTop);
  RECT box = client;
  box.top += lineTop;
  ::DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
  if (!::IsRectEmpty(&text)) {
    const std::wstring caption = wide(frame_.Caption.get());
    // Filling the strip with the background breaks the etched line where the caption stands, so it
    // must come after DrawEdge and before the text.
    text.right = std::min(text.right, client.right - scaled(8, dpi));
    ::FillRect(dc, &text, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    HGDIOBJ oldFont = ::SelectObject(dc, fontOf(frame_.Font, dpi));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colourOf(frame_.ForeColor));
    text.left += scaled(2, dpi);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_TOP | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
  }
  // Painted after the background and box, which would otherwise cover it.
  host_->paint(dc, ps.rcPaint, dpi);
  ::BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK FrameSurface::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<FrameSurface*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Null while the window is being created, before the constructor stores the pointer, and again
  // once the destructor has cleared it.
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      self->paint();
      return 0;
    // Claims the erasing as done, because paint() covers the whole update area from its bitmap.
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press on the frame's own surface, not on a button or box in it: the frame routes it.
      self->window_.pressed(&self->frame_, msg, wp, lp);
      return 0;
    case WM_COMMAND:
      // lp holds the control's window; commands from menus and accelerators have zero there.
      if (lp && self->host_->command(reinterpret_cast<HWND>(lp), HIWORD(wp))) return 0;
      break;
    // A read-only or disabled edit box asks with WM_CTLCOLORSTATIC instead, so both messages get
    // the same answer.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH b = self->host_->colours(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
        return reinterpret_cast<LRESULT>(b);
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// ---- FormWindow -------------------------------------------------------------------------------

FormWindow::FormWindow(FrontEnd& frontEnd, Form& form, HWND owner) : frontEnd_(frontEnd), form_(&form) {
  registerClasses();
  // Made at its place at the DPI of the monitor it will show on; shown by the first sync.
  const float tpp0 = frontEnd_.app().services().twipsPerPixelX();
  const Rect at = form.normalPlacement();
  hwnd_ = ::CreateWindowExW(exStyle(), kFormClass, L"", style(), pixels(at.left, tpp0), pixels(at.top, tpp0),
                            pixels(at.width, tpp0), pixels(at.height, tpp0),
                            form.BorderStyle == WindowBorder::FixedDialog ? owner : nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The DPI can be asked only of a window that exists, so the creation above relies on the scale
  // given by the services.
  dpi_ = ::GetDpiForWindow(hwnd_);
  host_ = std::make_unique<ControlHost>(*this, hwnd_, form);
}

FormWindow::~FormWindow() {
  host_.reset();
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  ::DestroyWindow(hwnd_);
  // Icons and cursor are destroyed after the window that was using them.
  for (HICON icon : {bigIcon_, smallIcon_})
    if (icon) ::DestroyIcon(icon);
  if (customCursor_) ::DestroyCursor(customCursor_);
}

DWORD FormWindow::style() const {
  // The About window: a fixed dialog with a caption and no close, minimise or maximise box.
  if (form_->BorderStyle == WindowBorder::FixedDialog) return WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

DWORD FormWindow::exStyle() const {
  const DWORD base = WS_EX_CONTROLPARENT | (onTop_ ? WS_EX_TOPMOST : 0);
  return form_->BorderStyle == WindowBorder::FixedDialog ? base | WS_EX_DLGMODALFRAME : base;
}

// Grows an empty client area by the window's frame. Left and top come out negative, hence the
// changed signs: (-8, -31, 8, 8) at 15 twips a pixel gives insets of 120, 465, 120 and 120.
FrameInsets FormWindow::insets() const {
  RECT r{0, 0, 0, 0};
  ::AdjustWindowRectExForDpi(&r, style(), FALSE, exStyle(), dpi_);
  const float tpp = twipsPerPixel();
  return {static_cast<float>(-r.left) * tpp, static_cast<float>(-r.top) * tpp, static_cast<float>(r.right) * tpp,
          static_cast<float>(r.bottom) * tpp};
}

// Replaces the insets the form had before its window existed with the real ones. Resize is raised
// whether or not they differ.
void FormWindow::firstLayout() {
  firstLayoutDone_ = true;
  Form& f = *form_;
  const FrameInsets before = f.frameInsets(), now = insets();
  if (sameInsets(before, now)) {
    if (f.Resize) f.Resize();
    return;
  }
  f.setFrameInsets(now);
  if (f.BorderStyle == WindowBorder::FixedDialog) {
    // A fixed dialog is its client area: the frame is added around it, and it stays centred
    // where it was placed.
    const float dw = (now.left + now.right) - (before.left + before.right);
    const float dh = (now.top + now.bottom) - (before.top + before.bottom);
    const Rect at = f.normalPlacement();
    // If the real frame is 30 twips wider than assumed, the dialog moves 15 to the left and grows
    // by 30, which leaves its centre and its client width as they were.
    f.setLeft(at.left - dw / 2);
    f.setTop(at.top - dh / 2);
    f.setWidth(at.width + dw);
    f.setHeight(at.height + dh);
  }
  if (f.Resize) f.Resize();
}

void FormWindow::deliver(std::function<void(Form&)> event) {
  FormWindow* self = this;
  FrontEnd* frontEnd = &frontEnd_;
  const Form* form = form_;
  // Plain copies of the pointers are captured, and self is read only after the front end has
  // confirmed that it still holds this very window for the form. An event for a form that is gone
  // or unloaded is dropped.
  frontEnd_.deliver([self, frontEnd, form, event = std::move(event)] {
    // The window may be gone by the time a queued event runs: it is looked up again before it
    // is touched.
    if (!form || frontEnd->window(*form) != self || !self->form_ || !self->form_->loaded()) return;
    event(*self->form_);
  });
}

void FormWindow::deliverToControl(Control* control, std::function<void(Control&)> event) {
  // Using this inside is sound only because deliver() runs the inner function after its own check
  // of the window.
  deliver([this, control, event = std::move(event)](Form&) {
    // A control unloaded before its event came has nothing to take it.
    if (holds(control)) event(*control);
  });
}

bool FormWindow::holds(const Control* control) const { return form_ && holdsIn(*form_, control); }

// The wish is remembered as well as applied: exStyle() builds it into the window's style, and
// syncPlacement() applies it again when the window is shown.
void FormWindow::setKeepOnTop(bool onTop) {
  onTop_ = onTop;
  ::SetWindowPos(hwnd_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Brings the window in line with the form, and does nothing without one. Controls and placement
// come before the focus, which can only go to a window that exists and is visible.
void FormWindow::sync() {
  if (!form_) return;
  // Covers the SetFocus at the end too, which lies outside ControlHost::sync(); command() checks
  // both flags.
  syncing_ = true;
  Form& f = *form_;
  const std::wstring caption = wide(f.Caption);
  if (caption != caption_) {
    caption_ = caption;
    ::SetWindowTextW(hwnd_, caption.c_str());
  }
  if (!(f.BackColor == background_)) {
    background_ = f.BackColor;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }
  if (painted_) syncIcon();  // decoding it is start-up time no one sees: it waits for the first frame
  host_->sync(twipsPerPixel(), dpi_);
  if ((::IsWindowEnabled(hwnd_) != FALSE) != f.Enabled()) ::EnableWindow(hwnd_, f.Enabled());
  syncCursor();
  syncPlacement();

  Control* active = f.activeControl();
  // A request sets the focus again even if the active control has not changed, for instance after
  // the focus went elsewhere.
  if (active != focused_ || focusRequested_) {
    focusRequested_ = false;
    focused_ = active;
    HWND w = active ? host_->windowOf(active) : nullptr;
    if (w && ::IsWindowVisible(w) && ::IsWindowEnabled(w) && ::GetFocus() != w) ::SetFocus(w);
  }
  syncing_ = false;
}

void FormWindow::syncIcon() {
  const Form& f = *form_;
  if (f.Icon.source == iconSource_ && dpi_ == iconDpi_) return;
  iconSource_ = f.Icon.source;
  iconDpi_ = dpi_;
  for (HICON icon : {bigIcon_, smallIcon_})
    if (icon) ::DestroyIcon(icon);
  // Windows wants one icon for the task switcher and a smaller one for the caption, each made at
  // its own size for this DPI. An empty picture gives null, which takes the window's icon off.
  bigIcon_ = f.Icon.empty() ? nullptr : pictureIcon(f.Icon.source, ::GetSystemMetricsForDpi(SM_CXICON, dpi_));
  smallIcon_ = f.Icon.empty() ? nullptr : pictureIcon(f.Icon.source, ::GetSystemMetricsForDpi(SM_CXSMICON, dpi_));
  ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void FormWindow::syncCursor() {
  const Form& f = *form_;
  // Picture, hot spot and DPI matter only to a custom pointer; a new MouseIcon under the arrow
  // rebuilds nothing. The first call goes on in any case, since cursor_ is still null.
  const bool same =
      f.MousePointer == pointer_ && (f.MousePointer != MousePointer::Custom ||
                                     (f.MouseIcon.source == pointerPicture_ && f.MouseIconHotX == pointerHotX_ &&
                                      f.MouseIconHotY == pointerHotY_ && dpi_ == pointerDpi_));
  if (same && cursor_) return;
  pointer_ = f.MousePointer;
  pointerPicture_ = f.MouseIcon.source;
  pointerHotX_ = f.MouseIconHotX;
  pointerHotY_ = f.MouseIconHotY;
  pointerDpi_ = dpi_;
  if (customCursor_) ::DestroyCursor(customCursor_);
  // Only cursors made from a picture are owned and destroyed. Those from LoadCursorW are shared
  // with the system, so cursor_ may point to them but must not be used to free them.
  customCursor_ = nullptr;
  cursor_ = ::LoadCursorW(nullptr, IDC_ARROW);
  if (f.MousePointer == MousePointer::Hourglass) cursor_ = ::LoadCursorW(nullptr, IDC_WAIT);
  if (f.MousePointer == MousePointer::Custom && !f.MouseIcon.empty()) {
    // A custom pointer without a picture stays the arrow; a picture that yields no cursor falls
    // back to the cross.
    customCursor_ = pictureCursor(f.MouseIcon.source, scaled(32, dpi_), f.MouseIconHotX, f.MouseIconHotY);
    cursor_ = customCursor_ ? customCursor_ : ::LoadCursorW(nullptr, IDC_CROSS);
  }
  // The pointer over the window changes now, not at the next move of the mouse.
  POINT at;
  ::GetCursorPos(&at);
  // Only when the pointer is over the form's own surface; over a button, box or frame
  // WindowFromPoint gives that window instead.
  if (::WindowFromPoint(at) == hwnd_) ::SetCursor(cursor_);
}

void FormWindow::syncPlacement() {
  const Form& f = *form_;
  const float tpp = twipsPerPixel();
  // Only what the model changed itself goes to the window; what the window reported is known.
  const Rect model{f.Left(), f.Top(), f.Width(), f.Height()};
  // Skipped unless model and window are both in the normal state, so a maximised or minimised
  // window is not forced to the normal size. known_ is stored first, so the messages that
  // SetWindowPos sends already find it up to date.
  if (f.WindowState() == WindowState::Normal && knownState_ == WindowState::Normal && !(model == known_)) {
    known_ = model;
    ::SetWindowPos(hwnd_, nullptr, pixels(model.left, tpp), pixels(model.top, tpp),
                   std::max(1, pixels(model.width, tpp)), std::max(1, pixels(model.height, tpp)),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!f.Visible()) {
    if (::IsWindowVisible(hwnd_)) ::ShowWindow(hwnd_, SW_HIDE);
    // Makes the next sync with a visible form go through ShowWindow, even if the state is the
    // same.
    shown_ = false;
    return;
  }
  const WindowState want = f.WindowState();
  // Showing again would activate the window, so it happens only on a real change.
  if (shown_ && want == knownState_) return;
  shown_ = true;
  // Stored before ShowWindow, so the report that follows finds no new state and does not tell the
  // model of its own change.
  knownState_ = want;
  ::ShowWindow(hwnd_, want == WindowState::Minimized   ? SW_SHOWMINIMIZED
                      : want == WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL);
  if (onTop_) setKeepOnTop(true);
}

void FormWindow::pressed(Control* frame, UINT msg, WPARAM wp, LPARAM lp) {
  const int button = toolkitButton(msg);
  if (button == 0) return;
  // Keys and position are read now and carried by value, since the event may run later. The
  // position counts from the corner of the window that was pressed, the frame's own if there is
  // one: 20 pixels at 15 twips a pixel become 300.
  const int shift = toolkitShift(wp);
  const float tpp = twipsPerPixel();
  const float x = static_cast<float>(GET_X_LPARAM(lp)) * tpp, y = static_cast<float>(GET_Y_LPARAM(lp)) * tpp;
  if (frame)
    deliverToControl(frame, [button, shift, x, y](Control& c) { static_cast<Frame&>(c).press(button, shift, x, y); });
  else
    deliver([button, shift, x, y](Form& f) { f.press(button, shift, x, y); });
}

void FormWindow::paint() {
  PAINTSTRUCT ps;
  HDC screen = ::BeginPaint(hwnd_, &ps);
  RECT client;
  ::GetClientRect(hwnd_, &client);
  const RECT& clip = ps.rcPaint;
  // Only the drawing is skipped for an empty area. BeginPaint and EndPaint still run, because
  // without them Windows would keep sending WM_PAINT.
  if (!::IsRectEmpty(&clip)) {
    // Drawn off screen and copied in one go: a target never flickers as it moves.
    HDC dc = ::CreateCompatibleDC(screen);
    // As large as the client area, so drawing and copying use the same coordinates; only the part
    // to be repainted is filled and copied.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SetDCBrushColor(dc, form_ ? colourOf(form_->BackColor) : ::GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc, &clip, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    host_->paint(dc, clip, dpi_);
    ::BitBlt(screen, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, dc, clip.left, clip.top,
             SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  ::EndPaint(hwnd_, &ps);
  if (!painted_) {
    // Set before the message is posted: WM_APP runs sync(), which makes the icon only once this is
    // true.
    painted_ = true;
    // The icon comes straight after the first frame.
    ::PostMessageW(hwnd_, WM_APP, 0, 0);
  }
  frontEnd_.framePainted();
}

void FormWindow::placementChanged() {
  // Reported once the message is over: a window being shown gets its first move and size
  // before it counts as visible.
  if (!form_ || placementQueued_) return;
  // Further moves and sizes before the event runs fold into one report, which reads the placement
  // of that moment. The flag is cleared before reporting, so a change made during the report
  // queues a new one.
  placementQueued_ = true;
  deliver([this](Form&) {
    placementQueued_ = false;
    reportPlacement();
  });
}

void FormWindow::reportPlacement() {
  // A hidden window is placed by the front end itself; the model knows where it is.
  if (!::IsWindowVisible(hwnd_)) return;
  Form& f = *form_;
  const float tpp = twipsPerPixel();
  RECT outer;
  ::GetWindowRect(hwnd_, &outer);
  RECT client;
  ::GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd_, &origin);
  const WindowState state = ::IsIconic(hwnd_)   ? WindowState::Minimized
                            : ::IsZoomed(hwnd_) ? WindowState::Maximized
                                                : WindowState::Normal;
  // A minimised window's rectangles say nothing about its normal frame, so the insets stay. The
  // right inset is what remains: outer edge 900, client origin 108 and client width 784 leave 8
  // pixels.
  if (state != WindowState::Minimized)
    f.setFrameInsets({static_cast<float>(origin.x - outer.left) * tpp, static_cast<float>(origin.y - outer.top) * tpp,
                      static_cast<float>(outer.right - origin.x - client.right) * tpp,
                      static_cast<float>(outer.bottom - origin.y - client.bottom) * tpp});
  const Rect r{static_cast<float>(outer.left) * tpp, static_cast<float>(outer.top) * tpp,
               static_cast<float>(outer.right - outer.left) * tpp, static_cast<float>(outer.bottom - outer.top) * tpp};
  // Remembered so that syncPlacement() does not send the window's own position back to it. Only
  // the normal placement counts there.
  if (state == WindowState::Normal) known_ = r;
  // A change of state and a plain move are told apart here, so the model gets one call or the
  // other, never both.
  if (state != knownState_) {
    knownState_ = state;
    f.platformState(state, r);
  } else {
    f.platformPlacement(r);
  }
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_APP:
      if (form_) sync();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      pressed(nullptr, msg, wp, lp);
      return 0;
    case WM_SETCURSOR:
      // The form's pointer over its own surface; buttons, boxes and frames keep the arrow.
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd_ && cursor_) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    // Goes on to the default procedure, which sends WM_SIZE and WM_MOVE from this message.
    case WM_WINDOWPOSCHANGED:
      placementChanged();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) deliver([](Form& f) { f.platformActivated(); });
      break;
    // Returning here keeps the default procedure from destroying the window on its own.
    case WM_CLOSE:
      // The model decides: the window goes once its form has been unloaded.
      deliver([](Form& f) { f.platformCloseRequest(); });
      return 0;
    case WM_COMMAND:
      if (lp && host_->command(reinterpret_cast<HWND>(lp), HIWORD(wp))) return 0;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH b = host_->colours(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
        return reinterpret_cast<LRESULT>(b);
      break;
    // dpi_ changes before SetWindowPos, so the messages that call sends already find the new
    // value.
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the window takes the size Windows suggests, and every
      // control, font and picture is drawn again at the new scale.
      dpi_ = HIWORD(wp);
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      ::SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      if (form_) deliver([](Form&) {});
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive during creation or destruction find no object and take the default path.
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return self->handle(msg, wp, lp);
}

}  // namespace tk::win32
