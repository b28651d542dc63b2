// The About window: its texts, its place and size, modal, closed by its button, Enter or Esc,
// on top with the main window, and closed by the main window's shut-down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/form7.h"
#include "tests/form1_fixture.h"

namespace {

// Opens the window through the main window's menu. The click returns with the modal window still
// open, so a test can inspect it and then close it itself.
struct About : MainWindow {
  Form7& open() {
    form->MnuGameAbout.click();
    EXPECT_TRUE(form->About);
    return *form->About;
  }
};

TEST_F(About, OpensModallyWithTheProgramsIconTitleAndVersion) {
  form->platformPlacement({1000, 800, 9000, 7000});
  Form7& about = open();
  EXPECT_EQ(services.modals, std::vector<tk::Form*>{&about});
  EXPECT_TRUE(about.loaded());
  EXPECT_TRUE(about.Visible());
  EXPECT_TRUE(about.modal());
  EXPECT_EQ(about.Caption, "О Программе \"Зоркун 50\"");
  EXPECT_EQ(about.Picture1.Picture, form->Icon);
  // Two empty pictures would also compare equal, so the icon must hold something.
  EXPECT_FALSE(about.Picture1.Picture->empty());
  EXPECT_EQ(about.Label1.Caption, "Зоркун 50");
  EXPECT_EQ(about.Label4.Caption, "ZORKUN50.EXE  Версия 2.3.0");
  EXPECT_FALSE(about.Label3.Caption->empty());
  EXPECT_EQ(about.Label2.Caption, "E-mail:");
  EXPECT_NE(about.Text1.Text().find("@example.org"), std::string::npos);
  EXPECT_TRUE(about.Text1.Locked);
  EXPECT_EQ(about.Command1.Caption, "ОК");
  EXPECT_EQ(about.BorderStyle, tk::WindowBorder::FixedDialog);
  EXPECT_EQ(about.ScaleWidth(), 4695);
  EXPECT_EQ(about.ScaleHeight(), 2760);
  // With no frame set, the outer size equals the client size: Left is 1000 + 2152.5 = 3152.5 and
  // Top is 800 + 2120 = 2920.
  EXPECT_EQ(about.Left(), 1000 + (9000 - 4695) / 2.0f) << "centred on the main window";
  EXPECT_EQ(about.Top(), 800 + (7000 - 2760) / 2.0f);
}

// Both lines run between the same points, so the widths matter: with equal widths one would cover
// the other.
TEST_F(About, TheEtchedSeparatorIsAShadowLineUnderAHighlightLine) {
  Form7& about = open();
  for (const tk::Line* line : {&about.Line1, &about.Line2}) {
    EXPECT_EQ(line->X1, 120);
    EXPECT_EQ(line->X2, 4560);
    EXPECT_EQ(line->Y1, 1920);
    EXPECT_EQ(line->Y2, 1920);
  }
  EXPECT_EQ(about.Line1.BorderColor, tk::colours::Shadow3D);
  EXPECT_EQ(about.Line1.BorderWidth, 2);
  EXPECT_EQ(about.Line2.BorderColor, tk::colours::Highlight3D);
  EXPECT_EQ(about.Line2.BorderWidth, 1);
}

// The first five fields are fed to the program's information; the last two are the texts expected
// from them.
struct ProgramCase {
  const char* fileName;
  const char* title;
  int major, minor, revision;
  const char* caption;
  const char* version;
};

// The second case has a mixed-case file name, to show the upper-casing, and version parts of 10
// and 0, to show that numbers are printed unpadded. The information is set before each opening,
// and Esc closes the window so that the next case builds its texts anew.
TEST_F(About, TheTextsComeFromTheProgram) {
  for (ProgramCase c :
       {ProgramCase{"zorkun50", "Зоркун 50", 2, 3, 0, "О Программе \"Зоркун 50\"", "ZORKUN50.EXE  Версия 2.3.0"},
        ProgramCase{"Tir", "Тир", 10, 0, 7, "О Программе \"Тир\"", "TIR.EXE  Версия 10.0.7"}}) {
    services.info.fileName = c.fileName;
    services.info.title = c.title;
    services.info.major = c.major;
    services.info.minor = c.minor;
    services.info.revision = c.revision;
    Form7& about = open();
    EXPECT_EQ(about.Caption, c.caption);
    EXPECT_EQ(about.Label1.Caption, c.title);
    EXPECT_EQ(about.Label4.Caption, c.version);
    about.keyEscape();
  }
}

// One way to close the window; `how` names it in a failure message.
struct CloseCase {
  const char* how;
  std::function<void(Form7&)> act;
};

TEST_F(About, TheButtonEnterAndEscCloseIt) {
  const std::vector<CloseCase> cases{{"Esc", [](Form7& f) { f.keyEscape(); }},
                                     {"Enter", [](Form7& f) { f.keyEnter(); }},
                                     {"the OK button", [](Form7& f) { f.Command1.click(); }}};
  for (const CloseCase& c : cases) {
    Form7& about = open();
    c.act(about);
    // The reference is used after the closing, so closing has to unload the form without
    // destroying it.
    EXPECT_FALSE(about.loaded()) << c.how;
    EXPECT_EQ(app.forms(), std::vector<tk::Form*>{form.get()}) << c.how;
    EXPECT_TRUE(form->loaded()) << c.how;
  }
}

// The option is flipped while the window is open, and the next activation must pass on the new
// value: with `onTop` true, the last record is first true, then false.
TEST_F(About, EveryActivationFollowsTheMainWindowsOnTopOption) {
  for (bool onTop : {true, false}) {
    form->MnuGameForvard.Checked = onTop;
    Form7& about = open();
    // Stops the test here if nothing was recorded, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(services.onTop.empty());
    EXPECT_EQ(services.onTop.back(), std::make_pair(static_cast<tk::Form*>(&about), onTop));
    form->MnuGameForvard.Checked = !onTop;
    about.platformActivated();  // the user comes back to it
    EXPECT_EQ(services.onTop.back(), std::make_pair(static_cast<tk::Form*>(&about), !onTop));
    about.keyEscape();
  }
}

TEST_F(About, OpeningItAgainBuildsTheSameTextsAfresh) {
  Form7& first = open();
  // These are copies, because both captions are overwritten next; a text left over from the first
  // opening would then differ from them.
  const std::string caption = first.Caption, version = first.Label4.Caption;
  first.Caption = "changed";
  first.Label4.Caption = "changed";
  first.keyEnter();
  Form7& second = open();
  EXPECT_EQ(second.Caption, caption);
  EXPECT_EQ(second.Label4.Caption, version);
  // The record keeps closed windows too, so it counts both openings.
  EXPECT_EQ(services.modals.size(), 2u);
}

// The form is built directly, not through the menu, so that the frame can be set before load()
// sizes and centres it. The frame adds 45 + 45 to the width, making 4785, and 330 + 45 to the
// height, making 3135. Centring uses these outer sizes: Left is 3107.5 and Top is 2732.5.
TEST_F(About, TheClientAreaKeepsItsSizeInsideAFrame) {
  form->platformPlacement({1000, 800, 9000, 7000});
  Form7 about(app, *form);
  about.setFrameInsets({45, 330, 45, 45});
  about.load();
  EXPECT_EQ(about.ScaleWidth(), 4695);
  EXPECT_EQ(about.ScaleHeight(), 2760);
  EXPECT_EQ(about.Width(), 4785);
  EXPECT_EQ(about.Left(), 1000 + (9000 - 4785) / 2.0f);
  EXPECT_EQ(about.Top(), 800 + (7000 - 3135) / 2.0f);
}

// Exit is chosen while the modal window is still open, so the shut-down itself has to unload both
// windows and empty the application's list.
TEST_F(About, ShutDownClosesItToo) {
  Form7& about = open();
  form->MnuGameExit.click();
  EXPECT_FALSE(about.loaded());
  EXPECT_FALSE(form->loaded());
  EXPECT_TRUE(app.forms().empty());
}

}  // namespace
