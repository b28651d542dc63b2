// The About window.
#include "app/form7.h"

#include <string>

#include "app/form1.h"
#include "records/settings_file.h"
#include "toolkit/services.h"

namespace {

// Who made the game and where to write; ours to choose.
constexpr const char* kCredit = "Игра и рисунки: команда «Зоркун»";
constexpr const char* kContact = "zorkun50@example.org";

void place(tk::Control& c, float left, float top, float width, float height) {
  c.Left = left;
  c.Top = top;
  c.Width = width;
  c.Height = height;
}

// The area inside the frame. Form_Load adds the frame's insets to these, so the controls placed
// below keep their margins under any window style.
constexpr float kClientWidth = 4695, kClientHeight = 2760;

}  // namespace

// Owner is kept as a reference and used by Form_Load and Form_Activate, so the main window must
// outlive this one. It does, since Form1 holds this window in its About member.
Form7::Form7(tk::App& app, Form1& owner) : tk::Form(app, "Form7"), Owner(owner) {
  Caption = "О Программе";
  BorderStyle = tk::WindowBorder::FixedDialog;
  setWidth(kClientWidth);
  setHeight(kClientHeight);

  place(Picture1, 300, 300, 540, 540);
  place(Label1, 1200, 300, 2910, 540);
  Label1.Caption = "Приложение";
  Label1.BackStyle = tk::BackStyle::Transparent;
  Label1.AutoSize = true;
  Label1.WordWrap = true;
  Label1.Font = {"MS Sans Serif", 9.75f, true};
  place(Label4, 1200, 900, 2895, 195);
  Label4.Caption = "ИМЯ.EXE  Версия 0.0.0";
  Label4.BackStyle = tk::BackStyle::Transparent;
  place(Label3, 1200, 1200, 2895, 195);
  Label3.Caption = kCredit;
  Label3.BackStyle = tk::BackStyle::Transparent;
  place(Label2, 1200, 1500, 555, 255);
  Label2.Caption = "E-mail:";
  Label2.BackStyle = tk::BackStyle::Transparent;
  // No border and the button-face background make the box look like a label, while Locked keeps
  // its text from being edited.
  place(Text1, 1800, 1500, 2295, 285);
  Text1.setText(kContact);
  Text1.BorderStyle = tk::BorderStyle::None;
  Text1.BackColor = tk::colours::ButtonFace;
  Text1.Locked = true;
  Text1.Font = {"MS Sans Serif", 8.25f, false, false, true};
  // Both lines have the same ends and together form one engraved rule. The shadow line is 2 wide,
  // so part of it still shows beside the highlight of width 1.
  Line1.X1 = 120, Line1.Y1 = 1920, Line1.X2 = 4560, Line1.Y2 = 1920;
  Line1.BorderWidth = 2;
  Line1.BorderColor = tk::colours::Shadow3D;
  Line2.X1 = 120, Line2.Y1 = 1920, Line2.X2 = 4560, Line2.Y2 = 1920;
  Line2.BorderWidth = 1;
  Line2.BorderColor = tk::colours::Highlight3D;
  place(Command1, 1200, 2160, 2355, 435);
  Command1.Caption = "ОК";
  // Default and Cancel on the same button let both Enter and Esc close the window.
  Command1.Default = true;
  Command1.Cancel = true;
  Command1.Font = {"MS Sans Serif", 8.25f, true};

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Command1.Click = [this] { Command1_Click(); };
}

// Runs from load(), before showModal(), so the texts, size and position are settled before the
// window appears. A major of 1, minor of 2 and revision of 3 read as 1.2.3.
void Form7::Form_Load() {
  tk::ProgramInfo info = services().program();
  Caption = "О Программе \"" + info.title + "\"";
  Picture1.Picture = Owner.Icon;
  Label1.Caption = info.title;
  Label4.Caption = settings::programName(info) + ".EXE  Версия " + std::to_string(info.major) + "." +
                   std::to_string(info.minor) + "." + std::to_string(info.revision);

  // The client area keeps its size whatever the frame; the window opens centred on its owner.
  const tk::FrameInsets frame = frameInsets();
  // The size must be final before the centring below, which reads Width() and Height(). With
  // insets of 60 on each side the width becomes 4695 + 120 = 4815, and an owner 10380 wide puts
  // the left edge 2782.5 inside its own.
  setWidth(kClientWidth + frame.left + frame.right);
  setHeight(kClientHeight + frame.top + frame.bottom);
  setLeft(Owner.Left() + (Owner.Width() - Width()) / 2);
  setTop(Owner.Top() + (Owner.Height() - Height()) / 2);
}

// The modal window must never hide behind an always-on-top main window.
void Form7::Form_Activate() { services().keepOnTop(*this, Owner.MnuGameForvard.Checked); }

// unload() closes the window but leaves the object with Form1.
void Form7::Command1_Click() { unload(); }
