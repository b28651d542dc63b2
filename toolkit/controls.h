#pragma once
// The kinds of control a form is built from.
#include <functional>
#include <string>

#include "toolkit/control.h"
#include "toolkit/style.h"

namespace tk {

class Image : public Control {
 public:
  Image(Container& c, std::string name, int index = -1) : Control(ControlKind::Image, c, std::move(name), index) {}
  Image(const Image& original, int index)
      : Control(original, index), Picture(original.Picture), Stretch(original.Stretch) {}
  tk::Picture Picture;
  bool Stretch = false;
};

class Label : public Control {
 public:
  Label(Container& c, std::string name, int index = -1) : Control(ControlKind::Label, c, std::move(name), index) {}
  Label(const Label& o, int index)
      : Control(o, index), Caption(o.Caption), Alignment(o.Alignment), ForeColor(o.ForeColor), BackColor(o.BackColor),
        BackStyle(o.BackStyle), BorderStyle(o.BorderStyle), Font(o.Font), AutoSize(o.AutoSize), WordWrap(o.WordWrap) {}
  std::string Caption;
  tk::Alignment Alignment = tk::Alignment::Left;
  Colour ForeColor = colours::ButtonText;
  Colour BackColor = colours::ButtonFace;
  tk::BackStyle BackStyle = tk::BackStyle::Opaque;
  tk::BorderStyle BorderStyle = tk::BorderStyle::None;
  tk::Font Font;
  bool AutoSize = false;
  bool WordWrap = false;
};

// A straight line between two points of its container; it takes no presses.
class Line : public Control {
 public:
  Line(Container& c, std::string name) : Control(ControlKind::Line, c, std::move(name)) {}
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int BorderWidth = 1;  // pixels
  Colour BorderColor = colours::WindowText;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& c, std::string name, int index = -1)
      : Control(ControlKind::CommandButton, c, std::move(name), index) {}
  CommandButton(const CommandButton& o, int index)
      : Control(o, index), Caption(o.Caption), Font(o.Font) {}
  std::string Caption;
  tk::Font Font;
  bool Default = false;  // Enter clicks it
  bool Cancel = false;   // Esc clicks it
  std::function<void()> Click;

  // A click by the user or by code; a disabled button takes none.
  void click();

 private:
  friend class ControlArrayBase;
  std::function<void()> arrayClick_;
};

class TextBox : public Control {
 public:
  TextBox(Container& c, std::string name, int index = -1) : Control(ControlKind::TextBox, c, std::move(name), index) {}
  TextBox(const TextBox& o, int index)
      : Control(o, index), Locked(o.Locked), ForeColor(o.ForeColor), BackColor(o.BackColor),
        BorderStyle(o.BorderStyle), Font(o.Font), text_(o.text_) {}
  bool Locked = false;  // read-only: the text can still be selected and copied
  Colour ForeColor = colours::WindowText;
  Colour BackColor = colours::WindowBackground;
  tk::BorderStyle BorderStyle = tk::BorderStyle::FixedSingle;
  tk::Font Font;
  // Decides what typed or pasted text may enter the box; returns the text to keep.
  std::function<std::string(const std::string& proposed, const std::string& current)> Filter;
  std::function<void()> Change;

  const std::string& Text() const { return text_; }
  // Setting a different text raises Change at once, whoever sets it.
  void setText(const std::string& text);
  // The user edited the box: locked boxes refuse, the filter decides what stays.
  void userEdit(const std::string& proposed);

 private:
  friend class ControlArrayBase;
  std::string text_;
  std::function<void()> arrayChange_;
};

class Frame : public Control, public Container {
 public:
  Frame(Container& c, std::string name) : Control(ControlKind::Frame, c, std::move(name)) {}
  std::string Caption;
  tk::Font Font;
  Colour BackColor = colours::ButtonFace;
  Colour ForeColor = colours::ButtonText;

  Form& form() override { return Control::form(); }
  bool shownAsContainer() const override { return shown(); }

  // A press in frame coordinates: a windowed child takes it, else the front-most windowless
  // child under the point, else the frame's own surface.
  void press(int button, int shift, float x, float y);
};

}  // namespace tk
