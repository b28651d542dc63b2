#pragma once
// The base of every visual control, and the containers (window, frame) that hold controls in
// two stacking layers: windowless controls (images, labels, lines) always lie below windowed
// ones (frames, buttons, text boxes).
#include <functional>
#include <string>
#include <vector>

namespace tk {

class Form;
class Container;
class ControlArrayBase;

enum class ControlKind { Image, Label, Line, TextBox, CommandButton, Frame };

// button (1 left, 2 right, 4 middle), shift state, point in twips relative to the control.
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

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
  float Left = 0, Top = 0, Width = 0, Height = 0;  // twips, relative to the container's client area
  bool Visible = true;
  bool Enabled = true;
  MouseHandler MouseDown;  // a control without a handler still takes the press

  ControlKind kind() const { return kind_; }
  bool windowless() const { return kind_ == ControlKind::Image || kind_ == ControlKind::Label || kind_ == ControlKind::Line; }
  Container& container() const { return *container_; }
  Form& form() const;

  // Visible itself and every container up to the window visible too.
  bool shown() const;
  bool contains(float x, float y) const { return x >= Left && y >= Top && x < Left + Width && y < Top + Height; }

  // Moves the control to the top of its own layer.
  void bringToFront();
  // Gives the control the keyboard focus when it can take it; returns whether it did.
  bool setFocus();

  void raiseMouseDown(int button, int shift, float x, float y);

 private:
  friend class ControlArrayBase;
  ControlKind kind_;
  Container* container_;
  ControlArrayBase* array_ = nullptr;
};

class Container {
 public:
  virtual ~Container() = default;
  virtual Form& form() = 0;
  virtual bool shownAsContainer() const = 0;

  // Back to front, each layer on its own.
  const std::vector<Control*>& windowlessControls() const { return windowless_; }
  const std::vector<Control*>& windowedControls() const { return windowed_; }

  // The front-most visible windowless control whose rectangle holds the point, or null.
  Control* windowlessAt(float x, float y) const;
  Control* windowedAt(float x, float y) const;

 private:
  friend class Control;
  void add(Control& c);
  void remove(Control& c);
  void toFront(Control& c);
  std::vector<Control*> windowless_, windowed_;
};

}  // namespace tk
