#pragma once
// The base of every visual control, and the containers (window, frame) that hold controls in
// two stacking layers: windowless controls (images, labels, lines) always lie below windowed
// ones (frames, buttons, text boxes).
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tk {

class Form;
class Control;
class Container;
class ControlArrayBase;

enum class ControlKind { Image, Label, Line, TextBox, CommandButton, Frame };

// button (1 left, 2 right, 4 middle), shift state, point in twips relative to the control.
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

// A property that shows on screen. Setting a new value marks its control changed, so a front
// end brings only the changed controls up to date; it reads like the value it holds.
template <class T>
class Shown {
 public:
  Shown(Control& owner, T value = T()) : owner_(owner), value_(std::move(value)) {}
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown& other) { return *this = other.value_; }
  Shown& operator=(const T& value);

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

  // Numbers and enumerations compare as themselves; texts, colours, fonts and pictures here.
  friend bool operator==(const Shown& a, const T& b) requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T>) {
    return a.value_ == b;
  }

 private:
  Control& owner_;
  T value_;
};

class Control {
 public:
  Control(ControlKind kind, Container& container, std::string name, int index = -1);
  // A run-time element of a control array: a hidden copy of `original`, in front of its layer.
  Control(const Control& original, int index);
  // A plain copy would never be registered with its container: copies are made only as above.
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  std::string Name;
  int Index = -1;  // -1 when the control is not in an array
  // Twips, relative to the container's client area.
  Shown<float> Left{*this}, Top{*this}, Width{*this}, Height{*this};
  Shown<bool> Visible{*this, true};
  Shown<bool> Enabled{*this, true};
  MouseHandler MouseDown;  // a control without a handler still takes the press

  ControlKind kind() const { return kind_; }
  bool windowless() const {
    return kind_ == ControlKind::Image || kind_ == ControlKind::Label || kind_ == ControlKind::Line;
  }
  Container& container() const { return *container_; }
  Form& form() const;

  // Visible itself and every container up to the window visible too.
  bool shown() const;
  // Whether the point lies on the pixels the control covers on the screen.
  bool contains(float x, float y, float twipsPerPixel) const;

  // Moves the control to the top of its own layer.
  void bringToFront();
  // Gives the control the keyboard focus when it can take it; returns whether it did.
  bool setFocus();

  void raiseMouseDown(int button, int shift, float x, float y);

  // A property that shows changed since the front end last showed the control.
  bool dirty() const { return dirty_; }
  void markDirty();
  void markClean() { dirty_ = false; }

 private:
  friend class ControlArrayBase;
  ControlKind kind_;
  Container* container_;
  ControlArrayBase* array_ = nullptr;
  bool dirty_ = true;  // a new control has never been shown
};

class Container {
 public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container() = default;
  virtual Form& form() = 0;
  virtual bool shownAsContainer() const = 0;

  // Back to front, each layer on its own.
  const std::vector<Control*>& windowlessControls() const { return windowless_; }
  const std::vector<Control*>& windowedControls() const { return windowed_; }

  // The front-most visible windowless control whose pixels hold the point, or null.
  Control* windowlessAt(float x, float y);
  Control* windowedAt(float x, float y);

  // Something it holds changed since the front end last showed it: a control came, went, moved
  // in the stacking order or changed a property that shows, here or in a frame inside.
  bool dirty() const { return dirty_; }
  void markDirty() {
    for (Container* c = this; c; c = c->outer_) c->dirty_ = true;
  }
  void markClean() { dirty_ = false; }

 protected:
  // A container inside another one (a frame) makes the outer one dirty too.
  explicit Container(Container& outer) : outer_(&outer) {}

 private:
  friend class Control;
  void add(Control& c);
  void remove(Control& c);
  void toFront(Control& c);
  std::vector<Control*> windowless_, windowed_;
  Container* outer_ = nullptr;
  bool dirty_ = true;
};

inline void Control::markDirty() {
  // A dirty control's containers are dirty too, until the front end cleans them all.
  if (dirty_) return;
  dirty_ = true;
  container_->markDirty();
}

template <class T>
Shown<T>& Shown<T>::operator=(const T& value) {
  if (!(value_ == value)) {
    value_ = value;
    owner_.markDirty();
  }
  return *this;
}

}  // namespace tk
