/*
 * Keeps controls registered with their containers and routes focus, presses, clicks and edits to
 * handlers. Each container's two lists run back to front, so the same order decides stacking and
 * which control a point hits. Events go to the control's own handler first and otherwise to its
 * control array's. Whatever alters the screen marks the control or container dirty for the front
 * end.
 */
#include "toolkit/control.h"

#include <algorithm>

#include "toolkit/control_array.h"
#include "toolkit/form.h"
#include "toolkit/pixels.h"
#include "toolkit/services.h"

namespace tk {

Control::Control(ControlKind kind, Container& container, std::string name, int index)
    : Name(std::move(name)), Index(index), kind_(kind), container_(&container) {
  // Choosing the layer reads kind_, so this must follow the initialisers.
  container_->add(*this);
}

// MouseDown is not copied and array_ stays null, so the copy answers presses through an array only
// after adopt().
Control::Control(const Control& original, int index)
    : Name(original.Name),
      Index(index),
      Left(*this, original.Left),
      Top(*this, original.Top),
      Width(*this, original.Width),
      Height(*this, original.Height),
      Visible(*this, false),
      Enabled(*this, original.Enabled),
      kind_(original.kind_),
      container_(original.container_) {
  container_->add(*this);
}

Control::~Control() {
  Form& f = container_->form();
  // Otherwise the form would keep a pointer to a destroyed control. The container must still be
  // alive here.
  if (f.active_ == this) f.active_ = nullptr;
  container_->remove(*this);
}

Form& Control::form() const { return container_->form(); }

bool Control::shown() const { return Visible && container_->shownAsContainer(); }

void Control::bringToFront() { container_->toFront(*this); }

bool Control::setFocus() {
  if (windowless() || !shown() || !Enabled) return false;
  Form& f = form();
  // A button shows whether it has the focus (it is then the one Enter clicks).
  if (f.active_) f.active_->markDirty();
  markDirty();
  f.active_ = this;
  f.services().setFocus(*this);
  return true;
}

void Control::raiseMouseDown(int button, int shift, float x, float y) {
  if (MouseDown)
    MouseDown(button, shift, x, y);
  else if (array_ && array_->MouseDown)
    array_->MouseDown(Index, button, shift, x, y);
}

void Container::add(Control& c) {
  (c.windowless() ? windowless_ : windowed_).push_back(&c);
  markDirty();
}

void Container::remove(Control& c) {
  std::erase(c.windowless() ? windowless_ : windowed_, &c);
  markDirty();
}

void Container::toFront(Control& c) {
  auto& layer = c.windowless() ? windowless_ : windowed_;
  auto it = std::find(layer.begin(), layer.end(), &c);
  if (it == layer.end() || it + 1 == layer.end()) return;
  // Moves one control to the end and keeps the order of the rest: A, B, C with A raised becomes B,
  // C, A.
  std::rotate(it, it + 1, layer.end());
  markDirty();
}

bool Control::contains(float x, float y, float tpp) const {
  const float px = x / tpp, py = y / tpp;
  const int left = toPixels(Left, tpp), top = toPixels(Top, tpp);
  // The right and bottom edges are excluded, so touching controls do not share a pixel. At 15
  // twips a pixel, Left 300 and Width 1500 cover pixels 20 to 119.
  return px >= left && py >= top && px < left + toPixels(Width, tpp) && py < top + toPixels(Height, tpp);
}

Control* Container::windowlessAt(float x, float y) {
  const float tpp = form().services().twipsPerPixelX();
  for (auto it = windowless_.rbegin(); it != windowless_.rend(); ++it) {
    Control* c = *it;
    if (c->Visible && c->kind() != ControlKind::Line && c->contains(x, y, tpp)) return c;
  }
  return nullptr;
}

Control* Container::windowedAt(float x, float y) {
  const float tpp = form().services().twipsPerPixelX();
  for (auto it = windowed_.rbegin(); it != windowed_.rend(); ++it) {
    Control* c = *it;
    if (c->Visible && c->contains(x, y, tpp)) return c;
  }
  return nullptr;
}

void ControlArrayBase::adopt(Control& c) { c.array_ = this; }

void ControlArrayBase::adopt(CommandButton& c) {
  // The cast selects the base overload; without it this function would call itself.
  adopt(static_cast<Control&>(c));
  c.arrayClick_ = [this, &c] {
    if (Click) Click(c.Index);
  };
}

void ControlArrayBase::adopt(TextBox& c) {
  adopt(static_cast<Control&>(c));
  c.arrayChange_ = [this, &c] {
    if (Change) Change(c.Index);
  };
}

void CommandButton::click() {
  if (!Enabled) return;
  if (Click)
    Click();
  else if (arrayClick_)
    arrayClick_();
}

void TextBox::setText(const std::string& text) {
  // Setting the same text raises no Change, so a handler that sets the text again to the same
  // value does not loop.
  if (text == text_) return;
  text_ = text;
  markDirty();
  if (Change)
    Change();
  else if (arrayChange_)
    arrayChange_();
}

void TextBox::userEdit(const std::string& proposed) {
  // The box on screen shows what was typed until it is shown the text kept.
  markDirty();
  if (Locked || !Enabled) return;
  // If the filter turns ABC1 back into the ABC already held, setText() returns early, and the mark
  // above is what gets the box redrawn.
  setText(Filter ? Filter(proposed, text_) : proposed);
}

void Frame::press(int button, int shift, float x, float y) {
  if (windowedAt(x, y)) return;  // buttons and boxes take their own presses
  // The control found takes the press even without a handler; the frame's own runs only when
  // nothing is hit. Coordinates become relative to the control: x 400 over Left 300 arrives as
  // 100.
  if (Control* c = windowlessAt(x, y))
    c->raiseMouseDown(button, shift, x - c->Left, y - c->Top);
  else
    raiseMouseDown(button, shift, x, y);
}

}  // namespace tk
