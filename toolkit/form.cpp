/*
 * Keeps the state of a top-level window and turns calls from code and from the platform into its
 * events. Two rectangles carry the placement: one is what the window has now, the other what it
 * returns to from the maximised or minimised state. Loading opens the gate for Resize, Activate
 * and input, and unloading closes it again. Presses and keys are routed from here to controls, or
 * to the form's own handlers.
 */
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/menu.h"
#include "toolkit/services.h"
#include "toolkit/timer.h"

namespace tk {

Form::Form(App& app, std::string name) : Name(std::move(name)), app_(app) {}

// A form already unloaded has told the app so; one destroyed while loaded tells it here, without
// raising QueryUnload or Unload.
Form::~Form() {
  if (loaded_) app_.formUnloaded(*this);
}

Services& Form::services() const { return app_.services(); }

float Form::ScaleWidth() const { return std::max(0.0f, current_.width - insets_.left - insets_.right); }
float Form::ScaleHeight() const { return std::max(0.0f, current_.height - insets_.top - insets_.bottom); }

void Form::setLeft(float v) {
  if (state_ == tk::WindowState::Normal) current_.left = v;
  normal_.left = v;
}

void Form::setTop(float v) {
  if (state_ == tk::WindowState::Normal) current_.top = v;
  normal_.top = v;
}

void Form::setWidth(float v) { setSize(&normal_.width, v); }
void Form::setHeight(float v) { setSize(&normal_.height, v); }

// `normalField` points into `normal_`, so the copy below picks up the new value. Setting the size
// the window already has raises nothing.
void Form::setSize(float* normalField, float v) {
  // While maximised or minimised the new size is the one the window is restored to.
  *normalField = v;
  if (state_ != tk::WindowState::Normal) return;
  Rect before = current_;
  current_ = normal_;
  if (!(before == current_)) raiseResize();
}

// Oversized by the insets so that the client area exactly fills the screen: with a screen 15000
// wide and insets of 60 left and right, left is -60, width 15120 and ScaleWidth 15000.
Rect Form::maximisedRect() const {
  Services& s = services();
  return {-insets_.left, -insets_.top, s.screenWidth() + insets_.left + insets_.right,
          s.screenHeight() + insets_.top + insets_.bottom};
}

void Form::setWindowState(tk::WindowState s) {
  if (s == state_) return;
  state_ = s;
  if (s == tk::WindowState::Normal) current_ = normal_;
  if (s == tk::WindowState::Maximized) current_ = maximisedRect();
  raiseResize();
}

void Form::raiseResize() {
  if (loaded_ && Resize) Resize();
}

void Form::setFrameInsets(FrameInsets insets) { insets_ = insets; }

void Form::platformPlacement(Rect outer) {
  // Compared before `current_` is overwritten; a pure move raises no Resize.
  bool resized = outer.width != current_.width || outer.height != current_.height;
  current_ = outer;
  if (state_ == tk::WindowState::Normal) normal_ = outer;
  if (resized) raiseResize();
}

void Form::platformState(tk::WindowState s, Rect outer) {
  if (s == state_) {
    platformPlacement(outer);
    return;
  }
  state_ = s;
  // A minimised window keeps its last rectangle, so the client size does not collapse.
  if (s != tk::WindowState::Minimized) current_ = outer;
  if (s == tk::WindowState::Normal) normal_ = outer;
  raiseResize();
}

void Form::platformActivated() {
  if (loaded_ && Activate) Activate();
}

void Form::platformCloseRequest() { unload(UnloadMode::ControlMenu); }

void Form::load() {
  if (loaded_) return;
  // Set before the Load handler runs, so a nested load() returns at once and size changes made in
  // the handler raise Resize.
  loaded_ = true;
  app_.formLoaded(*this);
  for (Timer* t : timers_) t->formLoaded(true);
  if (Load) Load();
}

void Form::show() {
  load();
  // Checked again because the Load handler may have unloaded the form.
  if (!loaded_ || visible_) return;
  visible_ = true;
  platformActivated();
}

void Form::showModal() {
  load();
  if (!loaded_) return;
  modal_ = true;
  show();
  services().runModal(*this);
}

bool Form::unload(UnloadMode mode) {
  if (!loaded_) return true;
  if (unloading_) return false;
  // Makes an unload() called from either handler return false instead of asking again. A nonzero
  // cancel from QueryUnload skips Unload, and one from either leaves the form loaded.
  unloading_ = true;
  int cancel = 0;
  if (QueryUnload) QueryUnload(cancel, mode);
  if (cancel == 0 && Unload) Unload(cancel);
  if (cancel != 0) {
    unloading_ = false;
    return false;
  }
  for (Timer* t : timers_) t->formLoaded(false);
  visible_ = false;
  modal_ = false;
  loaded_ = false;
  unloading_ = false;
  active_ = nullptr;
  app_.formUnloaded(*this);
  return true;
}

void Form::popupMenu(Menu& menu) { services().popupMenu(*this, menu); }

void Form::press(int button, int shift, float x, float y) {
  if (!loaded_ || !enabled_) return;
  // A point outside the client area is not on this window, even where a control sticks out.
  if (x < 0 || y < 0 || x >= ScaleWidth() || y >= ScaleHeight()) return;
  // Windowed controls come before windowless ones. A frame gets the point relative to itself: x
  // 700 with Left 500 becomes 200. Other windowed controls just end the search.
  if (Control* c = windowedAt(x, y)) {
    if (c->kind() == ControlKind::Frame) static_cast<Frame*>(c)->press(button, shift, x - c->Left, y - c->Top);
    return;
  }
  if (Control* c = windowlessAt(x, y)) {
    c->raiseMouseDown(button, shift, x - c->Left, y - c->Top);
    return;
  }
  if (MouseDown) MouseDown(button, shift, x, y);
}

// A container's own buttons are tried before those in its frames, and the frame pushed last is
// searched first.
CommandButton* Form::findButton(bool cancel) const {
  // Buttons may sit in frames: search the whole tree.
  std::vector<const Container*> todo{this};
  while (!todo.empty()) {
    const Container* c = todo.back();
    todo.pop_back();
    for (Control* ctl : c->windowedControls()) {
      if (ctl->kind() == ControlKind::CommandButton) {
        auto* b = static_cast<CommandButton*>(ctl);
        if (cancel ? b->Cancel : b->Default) return b;
      } else if (ctl->kind() == ControlKind::Frame) {
        todo.push_back(static_cast<Frame*>(ctl));
      }
    }
  }
  return nullptr;
}

void Form::keyEscape() {
  if (!loaded_ || !enabled_) return;
  // The cancel button answers Esc even when it lies outside the client area.
  if (CommandButton* b = findButton(true); b && b->Visible && b->Enabled) b->click();
}

void Form::keyEnter() {
  if (!loaded_ || !enabled_) return;
  // A focused button that is shown ends the search here, so the default button is not clicked as
  // well.
  if (active_ && active_->kind() == ControlKind::CommandButton && active_->shown()) {
    static_cast<CommandButton*>(active_)->click();
    return;
  }
  if (CommandButton* b = findButton(false); b && b->shown() && b->Enabled) b->click();
}

void Form::keyMenu() {
  if (loaded_ && enabled_ && MenuKey) MenuKey();
}

}  // namespace tk
