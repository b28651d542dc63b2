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
      : Control(original, index), Picture(*this, original.Picture), Stretch(*this, original.Stretch) {}
  Shown<tk::Picture> Picture{*this};
  Shown<bool> Stretch{*this, false};
};

class Label : public Control {
 public:
  Label(Container& c, std::string name, int index = -1) : Control(ControlKind::Label, c, std::move(name), index) {}
  Label(const Label& o, int index)
      : Control(o, index),
        Caption(*this, o.Caption),
        Alignment(*this, o.Alignment),
        ForeColor(*this, o.ForeColor),
        BackColor(*this, o.BackColor),
        BackStyle(*this, o.BackStyle),
        BorderStyle(*this, o.BorderStyle),
        Font(*this, o.Font),
        AutoSize(o.AutoSize),
        WordWrap(o.WordWrap) {}
  Shown<std::string> Caption{*this};
  Shown<tk::Alignment> Alignment{*this, tk::Alignment::Left};
  Shown<Colour> ForeColor{*this, colours::ButtonText};
  Shown<Colour> BackColor{*this, colours::ButtonFace};
  Shown<tk::BackStyle> BackStyle{*this, tk::BackStyle::Opaque};
  Shown<tk::BorderStyle> BorderStyle{*this, tk::BorderStyle::None};
  Shown<tk::Font> Font{*this};
  bool AutoSize = false;
  bool WordWrap = false;
};

// A straight line between two points of its container; it takes no presses.
class Line : public Control {
 public:
  Line(Container& c, std::string name) : Control(ControlKind::Line, c, std::move(name)) {}
  Shown<float> X1{*this}, Y1{*this}, X2{*this}, Y2{*this};
  Shown<int> BorderWidth{*this, 1};  // pixels
  Shown<Colour> BorderColor{*this, colours::WindowText};
};

class CommandButton : public Control {
 public:
  CommandButton(Container& c, std::string name, int index = -1)
      : Control(ControlKind::CommandButton, c, std::move(name), index) {}
  CommandButton(const CommandButton& o, int index)
      : Control(o, index), Caption(*this, o.Caption), Font(*this, o.Font) {}
  Shown<std::string> Caption{*this};
  Shown<tk::Font> Font{*this};
  Shown<bool> Default{*this, false};  // Enter clicks it
  bool Cancel = false;                // Esc clicks it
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
      : Control(o, index),
        Locked(*this, o.Locked),
        ForeColor(*this, o.ForeColor),
        BackColor(*this, o.BackColor),
        BorderStyle(*this, o.BorderStyle),
        Font(*this, o.Font),
        text_(o.text_) {}
  Shown<bool> Locked{*this, false};  // read-only: the text can still be selected and copied
  Shown<Colour> ForeColor{*this, colours::WindowText};
  Shown<Colour> BackColor{*this, colours::WindowBackground};
  Shown<tk::BorderStyle> BorderStyle{*this, tk::BorderStyle::FixedSingle};
  Shown<tk::Font> Font{*this};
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
  Frame(Container& c, std::string name) : Control(ControlKind::Frame, c, std::move(name)), Container(c) {}
  Shown<std::string> Caption{*this};
  Shown<tk::Font> Font{*this};
  Shown<Colour> BackColor{*this, colours::ButtonFace};
  Shown<Colour> ForeColor{*this, colours::ButtonText};

  Form& form() override { return Control::form(); }
  bool shownAsContainer() const override { return shown(); }

  // A press in frame coordinates: a windowed child takes it, else the front-most windowless
  // child under the point, else the frame's own surface.
  void press(int button, int shift, float x, float y);
};

}  // namespace tk
