// Start-up and shut-down of the main window: the order in which the settings reach the window
// and come back from it, the name boxes, and the other windows closed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/utf8_path.h"
#include "toolkit/virtual_clock.h"

namespace {

namespace fs = std::filesystem;

// Runs Form1 against fake services and a virtual clock, with its settings in an INI file on disk.
// A test may write the raw bytes first, then calls start() to build, load and show the window,
// changes controls or GameState, and unloads it, which writes the file again. Results are read
// from the controls, from the bytes on disk, or from a second start() that reads those bytes back.
// Names are UTF-8 in the program but one byte per Cyrillic letter in the file, hence the escaped
// strings.
const std::string kHead = "[General]\r\nApplication=ZORKUN50 V2.3\r\n";

struct StartUp : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Form1> form;

  std::string ini() const { return services.info.folder + "/ZORKUN50.INI"; }
  std::string file() const {
    // Binary mode keeps each CR LF as stored, which written() relies on. A file that can't be
    // opened reads as an empty string.
    std::ifstream in(tk::pathOf(ini()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writeFile(const std::string& bytes) const { std::ofstream(tk::pathOf(ini()), std::ios::binary) << bytes; }
  // The CR LF on both sides makes this match a whole line, so GameSound=0 isn't found inside a
  // longer name or value. The file's first line can't match, as no CR LF comes before it.
  bool written(const std::string& line) const { return file().find("\r\n" + line + "\r\n") != std::string::npos; }

  void start() {
    // On a restart the new window is built before the old one is destroyed, so a test unloads the
    // old one first.
    form = std::make_unique<Form1>(app);
    form->load();
    form->show();
  }
};

TEST_F(StartUp, TheFileReachesTheWindowInOrderAndTheSoundDeviceHasTheLastWord) {
  // Set before start() and against GameSound=-1 in the file, so that the two sources disagree.
  services.waveOutputs = 0;
  // "\xCF\xE5\xF2\xFF" is "Петя", "\xC2\xE0\xF1\xFF" "Вася".
  writeFile(kHead +
            "MeLeft=600\r\nMeTop=500\r\nMeWidth=9000\r\nMeHeight=7000\r\nMeWindowState=2\r\nGameForvard=0\r\n"
            "GameSound=-1\r\nGameType=0\r\nCurName=\xCF\xE5\xF2\xFF\r\n[Liders]\r\nLiderName(1)=\xC2\xE0\xF1\xFF\r\n"
            "LiderRat(1)=700\r\nLiderRat(10)=-5\r\n");
  start();
  EXPECT_EQ(form->Command1.Left, -1012.5f) << "the pause button is out of sight";
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Default);
  EXPECT_EQ(form->State.GameOn, 0);

  EXPECT_EQ(form->WindowState(), tk::WindowState::Maximized);
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{600, 500, 9000, 7000})) << "the place it restores to";
  EXPECT_FALSE(form->MnuGameForvard.Checked);
  EXPECT_EQ(services.onTop, (std::vector<std::pair<tk::Form*, bool>>{{form.get(), false}}))
      << "applied once, after the check was set";
  EXPECT_FALSE(form->MnuGameSound.Checked) << "no wave device, whatever the file says";
  EXPECT_FALSE(form->MnuGameSound.Enabled);
  EXPECT_TRUE(form->mnuGameTypeShoot.Checked);
  EXPECT_FALSE(form->mnuGameTypeTime.Checked);
  EXPECT_EQ(form->Caption, "Зоркун 50 выстрелов");

  EXPECT_EQ(form->Text1(1).Text(), "Вася");
  EXPECT_EQ(form->Label4(1).Caption, "700");
  EXPECT_EQ(form->Text1(2).Text(), "") << "a row the file leaves out is empty";
  EXPECT_EQ(form->Label4(2).Caption, "0");
  EXPECT_EQ(form->Label4(10).Caption, "-5");
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(form->Text1(i).BackColor, tk::colours::White) << i;
    EXPECT_EQ(form->Label4(i).BackColor, tk::colours::White) << i;
    EXPECT_TRUE(form->Text1(i).Locked) << i;
  }
  EXPECT_EQ(form->Text1(1).ForeColor, tk::colours::ButtonText) << "the design colours stay";
  // Row 1 was filled with "Вася", so a fill that acted like typing could show up here as a changed
  // name.
  EXPECT_EQ(form->State.CurName, "Петя") << "filling the rows leaves the current name alone";

  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(form->State.SoundPath[static_cast<std::size_t>(k)],
              services.info.folder + "/" + std::to_string(k) + ".WAV");
}

TEST_F(StartUp, ANameBoxTakesOnlyWhatTheFileCanKeep) {
  start();
  form->Text1(3).Locked = false;
  // CR and LF each become one space, hence the two spaces, and the emoji, which has no byte in the
  // file's encoding, is dropped.
  form->Text1(3).userEdit("Ва\r\nся😀");
  EXPECT_EQ(form->Text1(3).Text(), "Ва  ся");
  EXPECT_EQ(form->State.LiderName[3], "Ва  ся");
  ASSERT_TRUE(form->unload());
  EXPECT_TRUE(written("LiderName(3)=\xC2\xE0  \xF1\xFF"));
  start();
  EXPECT_EQ(form->Text1(3).Text(), "Ва  ся");
}

TEST_F(StartUp, ShutDownTakesTheOptionsAndTheTableFromTheControls) {
  start();
  // The controls say one thing, GameState another: the controls win.
  form->MnuGameForvard.Checked = false;
  form->MnuGameSound.Checked = false;
  form->Text1(4).setText("Петя");
  // Set after the box, so whatever setText did to GameState is overwritten and the two surely
  // differ.
  form->State.LiderName[4] = "stale";
  form->Label4(4).Caption = "321";
  // Too large for a signed 16-bit number, so it is saved as the top of that range, 32767.
  form->Label4(5).Caption = "40000";
  // GameType and CurName are saved as they stand.
  form->State.GameType = 1;
  form->State.CurName = "Вася";
  ASSERT_TRUE(form->unload());
  for (const char* line : {"GameForvard=0", "GameSound=0", "LiderName(4)=\xCF\xE5\xF2\xFF", "LiderRat(4)=321",
                           "LiderRat(5)=32767", "GameType=1", "CurName=\xC2\xE0\xF1\xFF"})
    EXPECT_TRUE(written(line)) << line << "\n" << file();
}

TEST_F(StartUp, ARestartComesBackAsTheProgramWasClosed) {
  start();
  form->platformPlacement({700, 600, 9300, 7100});
  form->MnuGameForvard.click();
  form->MnuGameSound.click();
  form->mnuGameTypeTarget.click();
  form->State.CurName = "Игрок";
  form->State.Rating = 500;
  form->PlaceInLiders();
  // Typing into the row just won also changes CurName, so both must survive the restart.
  form->Text1(1).userEdit("Маша");
  ASSERT_EQ(form->State.CurName, "Маша");
  ASSERT_TRUE(form->unload());

  // Drops the calls of the first run, so the list compared below holds just those of the restart.
  services.onTop.clear();
  start();
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{700, 600, 9300, 7100}));
  EXPECT_EQ(form->WindowState(), tk::WindowState::Normal);
  EXPECT_FALSE(form->MnuGameForvard.Checked);
  EXPECT_EQ(services.onTop, (std::vector<std::pair<tk::Form*, bool>>{{form.get(), false}}));
  EXPECT_FALSE(form->MnuGameSound.Checked);
  EXPECT_TRUE(form->mnuGameTypeTarget.Checked);
  EXPECT_EQ(form->Caption, "Зоркун 50 мишеней");
  EXPECT_EQ(form->State.CurName, "Маша");
  EXPECT_EQ(form->Text1(1).Text(), "Маша");
  EXPECT_EQ(form->Label4(1).Caption, "500");
  EXPECT_EQ(form->Text1(2).Text(), "Зоркун");
  EXPECT_EQ(form->Label4(10).Caption, "100");
  EXPECT_TRUE(form->Text1(1).Locked) << "the won row is an ordinary row again";
  EXPECT_EQ(form->Text1(1).BackColor, tk::colours::White);
}

TEST_F(StartUp, ShutDownSavesThenUnloadsEveryOtherWindowMostRecentFirst) {
  start();
  std::vector<std::string> order;
  tk::Form first(app, "First"), second(app, "Second");
  for (tk::Form* f : {&first, &second}) {
    // f is captured by value because the loop variable no longer exists when the handler runs at
    // shut-down; order outlives both windows and is taken by reference.
    f->Unload = [&, f](int&) {
      order.push_back(f->Name);
      EXPECT_TRUE(written("GameForvard=0")) << "the file is saved before the other windows go";
    };
    f->load();
  }
  form->MnuGameForvard.click();
  form->MnuGameExit.click();
  EXPECT_EQ(order, (std::vector<std::string>{"Second", "First"}));
  EXPECT_FALSE(first.loaded());
  EXPECT_FALSE(second.loaded());
  EXPECT_FALSE(form->loaded());
  EXPECT_TRUE(app.forms().empty());
}

}  // namespace
