#pragma once
// The About window: the program's icon, title and version, a credit line and a contact
// address; a fixed dialog that only its button closes.
#include "toolkit/controls.h"
#include "toolkit/form.h"

class Form1;

class Form7 : public tk::Form {
 public:
  Form7(tk::App& app, Form1& owner);

  Form1& Owner;
  tk::Image Picture1{*this, "Picture1"};
  tk::Label Label1{*this, "Label1"};
  tk::Label Label4{*this, "Label4"};
  tk::Label Label3{*this, "Label3"};
  tk::Label Label2{*this, "Label2"};
  tk::TextBox Text1{*this, "Text1"};
  tk::Line Line1{*this, "Line1"};
  tk::Line Line2{*this, "Line2"};
  tk::CommandButton Command1{*this, "Command1"};

  void Form_Load();
  void Form_Activate();
  void Command1_Click();
};
