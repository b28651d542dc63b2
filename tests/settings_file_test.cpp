// The settings file on disk: what a first start writes byte for byte, how a file is read back,
// what shut-down writes, where the file lives, and that a save cut short never breaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "records/safe_file.h"
#include "tests/file_bytes.h"
#include "tests/unwritable_folder.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/utf8_path.h"
#include "toolkit/virtual_clock.h"

namespace {

namespace fs = std::filesystem;

// What Zorkun50 writes at its first start on a 1024 x 768 screen (15360 x 11520 twips), in
// Windows-1251: "\xC7\xEE\xF0\xEA\xF3\xED" is "Зоркун".
const std::string kFirstStart =
    "[General]\r\n"
    "Application=ZORKUN50 V2.3\r\n"
    "MeLeft=3680\r\n"
    "MeTop=2760\r\n"
    "MeWidth=8000\r\n"
    "MeHeight=6000\r\n"
    "MeWindowState=0\r\n"
    "GameForvard=-1\r\n"
    "GameSound=-1\r\n"
    "GameType=2\r\n"
    "CurName=\r\n"
    "\r\n"
    "[Liders]\r\n"
    "LiderName(1)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(1)=100\r\n"
    "LiderName(2)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(2)=100\r\n"
    "LiderName(3)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(3)=100\r\n"
    "LiderName(4)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(4)=100\r\n"
    "LiderName(5)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(5)=100\r\n"
    "LiderName(6)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(6)=100\r\n"
    "LiderName(7)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(7)=100\r\n"
    "LiderName(8)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(8)=100\r\n"
    "LiderName(9)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(9)=100\r\n"
    "LiderName(10)=\xC7\xEE\xF0\xEA\xF3\xED\r\n"
    "LiderRat(10)=100\r\n";

const std::string kHead = "[General]\r\nApplication=ZORKUN50 V2.3\r\n";

// Lists the folder's file names, sorted because a directory iterator promises no order. Comparing
// the whole list catches stray temporary, .bak or probe files that a check for one name would
// miss.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(tk::pathOf(folder)))
    names.push_back(tk::utf8Of(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Matches a complete line by demanding CR LF on both sides, so "MeWidth=900" is not found in
// "MeWidth=9000". The first line of a file can never match, since nothing precedes it.
bool holdsLine(const std::string& file, const std::string& line) {
  return file.find("\r\n" + line + "\r\n") != std::string::npos;
}

// Member order matters: app is built from services and clock, and form from app. Destruction runs
// backwards, so the form goes first while everything it was given still exists.
struct SettingsFile : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Form1> form;

  // The write fault is set through a free function, not on the form, so it would outlast the test
  // that set it. Clearing it here also covers a test that ends with its fault still active.
  void TearDown() override { settings::setWriteFault(nullptr); }

  // The name is fixed here rather than built from services.info, so a test that renames the
  // program can still use it to prove that no file of this name appears.
  std::string ini() const { return services.info.folder + "/ZORKUN50.INI"; }
  // A missing file yields a marker text instead of an empty string, so it can't be mistaken for a
  // file of zero bytes.
  std::string file() const { return bytesOf(ini()).value_or("(no file)"); }

  // Runs a whole start-up on a fresh form. When a form is left from an earlier start, the new one
  // is constructed before the assignment destroys the old one. Settings in services.info must be
  // changed before this call to have an effect on the file.
  void start() {
    form = std::make_unique<Form1>(app);
    form->load();
    form->show();
  }
  // A failed ASSERT returns from this helper only; the calling test carries on. The form object
  // stays alive after unloading, so tests can still question it.
  void close() { ASSERT_TRUE(form->unload()); }
  // Returns the caption of the first checked kind in the order time, shoot, target. It would not
  // notice a second checked item.
  std::string checkedKind() const {
    for (const tk::Menu* m : {&form->mnuGameTypeTime, &form->mnuGameTypeShoot, &form->mnuGameTypeTarget})
      if (m->Checked) return m->Caption;
    return "none";
  }
};

// Covers the start with no file present. The window is centred from the default size: (15360 -
// 8000) / 2 = 3680 and (11520 - 6000) / 2 = 2760, the same numbers the file must hold.
TEST_F(SettingsFile, AFirstStartWritesTheDefaultsAtOnceAndOpensCentredWithThem) {
  start();
  EXPECT_EQ(file(), kFirstStart);
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{3680, 2760, 8000, 6000}));
  EXPECT_EQ(form->WindowState(), tk::WindowState::Normal);
  EXPECT_TRUE(form->MnuGameForvard.Checked);
  // This has to be an ASSERT, because calling back() on an empty list in the next check is
  // undefined.
  ASSERT_FALSE(services.onTop.empty());
  EXPECT_EQ(services.onTop.back(), std::make_pair(static_cast<tk::Form*>(form.get()), true));
  EXPECT_TRUE(form->MnuGameSound.Checked);
  EXPECT_EQ(checkedKind(), "50 секунд");
  EXPECT_EQ(form->Caption, "Зоркун 50 секунд");
  // Rows are counted from 1, as in the keys LiderName(1) to LiderName(10).
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(form->Text1(i).Text(), "Зоркун");
    EXPECT_EQ(form->Label4(i).Caption, "100");
  }
  // Start-up has just written a file, so this shows the pointer is back to normal once that is
  // done.
  EXPECT_EQ(form->MousePointer, tk::MousePointer::Default);
  EXPECT_EQ(namesIn(services.info.folder), std::vector<std::string>{"ZORKUN50.INI"}) << "nothing else is left behind";
}

// Program name and version both come from services.info: "Tir" with 1 and 12 gives TIR.INI and
// "TIR V1.12".
TEST_F(SettingsFile, TheFileIsNamedAfterTheProgramInUpperCase) {
  services.info.fileName = "Tir";
  services.info.major = 1;
  services.info.minor = 12;
  start();
  const std::optional<std::string> written = bytesOf(services.info.folder + "/TIR.INI");
  ASSERT_TRUE(written);
  // Cuts the file just before MeLeft, leaving only the two head lines to compare, since the rest
  // is covered byte for byte by the first-start test.
  EXPECT_EQ(written->substr(0, written->find("\r\nMeLeft")), "[General]\r\nApplication=TIR V1.12");
  EXPECT_FALSE(fs::exists(tk::pathOf(ini())));
}

// What the window shows after starting with a file; fields left unset are not looked at.
struct Seen {
  // The cases fill these fields with designated initialisers, which C++ accepts only in
  // declaration order. Moving a field here means reordering it in the cases that name it.
  std::optional<tk::Rect> placement{};
  std::optional<tk::WindowState> state{};
  std::optional<bool> onTop{};
  std::optional<bool> sound{};
  // Kept apart from kind because they can differ: GameType=7 stays 7 in the state, while the menu
  // keeps showing "50 секунд" as checked.
  std::optional<std::int16_t> gameType{};
  std::optional<std::string> kind{};  // the game kind checked in the menu
  std::optional<std::string> caption{};
  std::optional<std::string> curName{};
  std::optional<std::string> name3{};
  std::optional<std::int16_t> rat1{};
};

// One file put on disk before a start, with what the window must then show. A case with an empty
// seen still checks what became of the file itself.
struct ReadCase {
  const char* what;
  std::string file;
  Seen seen;
  bool replaced = false;  // by the defaults, the old file kept as ZORKUN50.INI.bak
};

// The default 8000 x 6000 window centred on the 15360 x 11520 screen. It stands for both the
// defaults and an off-screen window of that same size.
const tk::Rect kCentred{3680, 2760, 8000, 6000};

TEST_F(SettingsFile, AFileIsReadByItsRules) {
  // These values differ from the defaults on purpose: if a rejected file were read after all, the
  // width would be 9000 instead of 8000 and row 3 would say "Old".
  const std::string sameVersionBody = "MeWidth=9000\r\n[Liders]\r\nLiderName(3)=Old\r\n";
  // Whole numbers round halves to even: 0.5 gives 0, 1.5 gives 2, 3.5 gives 4 and 54.5 gives 54.
  // Ratings stop at the 16-bit limits, so 99999 becomes 32767. Placement is corrected only as far
  // as needed: a window spanning -4000 to 4000 is partly visible and keeps its left edge, one
  // spanning -20000 to -11000 is centred, (15360 - 9000) / 2 = 3180, and a top of 11520 already
  // lies below the screen.
  const std::vector<ReadCase> cases{
      {"another version",
       "[General]\r\nApplication=ZORKUN50 V2.2\r\n" + sameVersionBody,
       {.placement = kCentred, .name3 = "Зоркун"},
       true},
      {"a trailing blank after the version",
       "[General]\r\nApplication=ZORKUN50 V2.3 \r\n" + sameVersionBody,
       {.placement = kCentred},
       true},
      {"the version in lower case", "[General]\r\napplication=zorkun50 v2.3\r\n" + sameVersionBody, {}, true},
      {"a file that ends before its second line", "[General]\r\n", {.placement = kCentred}, true},
      {"lines ended by LF alone make one line",
       "[General]\nApplication=ZORKUN50 V2.3\nMeWidth=9000\n",
       {.placement = kCentred},
       true},
      {"an empty file", "", {.placement = kCentred}, true},
      {"any line 1",
       "MeWidth=7000 garbage\r\nApplication=ZORKUN50 V2.3\r\nMeWidth=9000\r\n",
       {.placement = tk::Rect{0, 0, 9000, 5000}}},
      {"only the two first lines",
       kHead,
       {.placement = tk::Rect{0, 0, 5000, 5000},
        .state = tk::WindowState::Normal,
        .onTop = false,
        .sound = false,
        .gameType = 0,
        .kind = "50 выстрелов",
        .caption = "Зоркун 50 выстрелов",
        .curName = "",
        .name3 = "",
        .rat1 = 0}},
      {"blanks around the = and the value", kHead + "MeWidth = 9000 \r\n", {.placement = tk::Rect{0, 0, 9000, 5000}}},
      {"a key in other case is ignored",
       kHead + "MeWidth=7000\r\nmeWidth=9000\r\n",
       {.placement = tk::Rect{0, 0, 7000, 5000}}},
      {"a later line overrides", kHead + "MeWidth=7000\r\nMeWidth=9000\r\n", {.placement = tk::Rect{0, 0, 9000, 5000}}},
      {"keys under either section, in any order",
       kHead + "[Liders]\r\nMeTop=900\r\nMeLeft=1000\r\n[General]\r\nLiderRat(1)=55\r\n",
       {.placement = tk::Rect{1000, 900, 5000, 5000}, .rat1 = 55}},
      {"blanks and line feeds inside a number",
       kHead + "MeWidth= 9 0\n00\r\n",
       {.placement = tk::Rect{0, 0, 9000, 5000}}},
      {"a comma decimal reads as its whole part",
       kHead + "MeLeft=1234,5\r\nMeWidth=9000,75\r\n",
       {.placement = tk::Rect{1234, 0, 9000, 5000}}},
      {"a lone LF stays inside its line",
       kHead + "MeWidth=9000\nMeHeight=8000\r\n",
       {.placement = tk::Rect{0, 0, 9000, 5000}}},
      {"a CR alone ends a line, the last needs none",
       kHead + "MeWidth=9000\rMeHeight=8000",
       {.placement = tk::Rect{0, 0, 9000, 8000}}},
      {"GameType 1.5 reads as 2", kHead + "GameType=1.5\r\n", {.gameType = 2, .kind = "50 секунд"}},
      {"GameType 0.5 rounds to the even 0",
       kHead + "GameType=0.5\r\n",
       {.gameType = 0, .kind = "50 выстрелов", .caption = "Зоркун 50 выстрелов"}},
      {"GameType 1 is the 50 targets",
       kHead + "GameType=1\r\n",
       {.gameType = 1, .kind = "50 мишеней", .caption = "Зоркун 50 мишеней"}},
      {"GameType 7 selects no kind",
       kHead + "GameType=7\r\n",
       {.gameType = 7, .kind = "50 секунд", .caption = "Зоркун 50 секунд"}},
      {"GameType 3.5 rounds to 4, no kind", kHead + "GameType=3.5\r\n", {.gameType = 4, .kind = "50 секунд"}},
      {"GameForvard 5 counts as on", kHead + "GameForvard=5\r\nGameSound=-1\r\n", {.onTop = true, .sound = true}},
      {"CurName trimmed of its blanks", kHead + "CurName=  \xC2\xE0\xF1\xFF  \r\n", {.curName = "Вася"}},
      {"a tab in a name is a blank, as when typed, and trimmed like one",
       kHead + "CurName=\t\xC2\xE0\xF1\xFF \r\n",
       {.curName = "Вася"}},
      {"NUL, ESC, BEL and DEL in a name are blanks, as when typed",
       kHead + "LiderName(3)=" + std::string(1, '\0') + "A\x1B\x07\x7F" + "B\x01\r\n",
       {.name3 = "A   B"}},
      {"a name holding =", kHead + "LiderName(3)=a=b\r\n", {.name3 = "a=b"}},
      {"LiderName(03) is another key", kHead + "LiderName(03)=x\r\n", {.name3 = ""}},
      {"a rating beyond 16 bits stops at the edge", kHead + "LiderRat(1)=99999\r\n", {.rat1 = 32767}},
      {"and below", kHead + "LiderRat(1)=-1E9\r\n", {.rat1 = -32768}},
      {"a half rating goes to even", kHead + "LiderRat(1)=54.5\r\n", {.rat1 = 54}},
      {"a rating that is no number", kHead + "LiderRat(1)=сто\r\n", {.rat1 = 0}},
      {"window state 2 opens maximised",
       kHead + "MeWindowState=2\r\nMeWidth=9000\r\n",
       {.placement = tk::Rect{0, 0, 9000, 5000}, .state = tk::WindowState::Maximized}},
      {"window state 1 opens minimised", kHead + "MeWindowState=1\r\n", {.state = tk::WindowState::Minimized}},
      {"window state 5 reads as normal", kHead + "MeWindowState=5\r\n", {.state = tk::WindowState::Normal}},
      {"window state -1 reads as normal", kHead + "MeWindowState=-1\r\n", {.state = tk::WindowState::Normal}},
      {"a window state out of range keeps the one read before it",
       kHead + "MeWindowState=2\r\nMeWindowState=5\r\n",
       {.state = tk::WindowState::Maximized}},
      {"a window left of the screen opens centred at its size",
       kHead + "MeLeft=-20000\r\nMeTop=100\r\nMeWidth=9000\r\nMeHeight=7000\r\n",
       {.placement = tk::Rect{3180, 2260, 9000, 7000}}},
      {"a window below the screen too",
       kHead + "MeLeft=100\r\nMeTop=11520\r\nMeWidth=8000\r\nMeHeight=6000\r\n",
       {.placement = kCentred}},
      {"centred at the minimum size when smaller",
       kHead + "MeLeft=40000\r\nMeTop=0\r\nMeWidth=100\r\n",
       {.placement = tk::Rect{5180, 3260, 5000, 5000}}},
      {"a window partly on the screen stays where it was",
       kHead + "MeLeft=-4000\r\nMeTop=3000\r\nMeWidth=8000\r\nMeHeight=6000\r\n",
       {.placement = tk::Rect{-4000, 3000, 8000, 6000}}},
      {"a title bar above the top edge comes down to it",
       kHead + "MeLeft=-4000\r\nMeTop=-3000\r\nMeWidth=8000\r\nMeHeight=6000\r\n",
       {.placement = tk::Rect{-4000, 0, 8000, 6000}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A .bak left by an earlier replaced case would fail the check that an accepted file leaves
    // none, so each case starts without it.
    fs::remove(tk::pathOf(ini() + ".bak"));
    writeBytes(ini(), c.file);
    // Emptied so that the last entry looked at below can only come from this case's start.
    services.onTop.clear();
    start();
    const Seen& s = c.seen;
    if (s.placement) {
      // This is the placement outside the maximised state, so the case that opens maximised can
      // still expect 9000 x 5000 here.
      EXPECT_EQ(form->normalPlacement(), *s.placement);
    }
    if (s.state) {
      EXPECT_EQ(form->WindowState(), *s.state);
    }
    if (s.onTop) {
      EXPECT_EQ(form->MnuGameForvard.Checked, *s.onTop);
      ASSERT_FALSE(services.onTop.empty());
      EXPECT_EQ(services.onTop.back().second, *s.onTop);
    }
    if (s.sound) {
      EXPECT_EQ(form->MnuGameSound.Checked, *s.sound);
    }
    if (s.gameType) {
      EXPECT_EQ(form->State.GameType, *s.gameType);
    }
    if (s.kind) {
      EXPECT_EQ(checkedKind(), *s.kind);
    }
    if (s.caption) {
      EXPECT_EQ(form->Caption, *s.caption);
    }
    if (s.curName) {
      EXPECT_EQ(form->State.CurName, *s.curName);
    }
    if (s.name3) {
      // The name is checked in the state and in its text box, so a value that was read but never
      // shown would fail too.
      EXPECT_EQ(form->State.LiderName[3], *s.name3);
      EXPECT_EQ(form->Text1(3).Text(), *s.name3);
    }
    if (s.rat1) {
      EXPECT_EQ(form->State.LiderRat[1], *s.rat1);
      EXPECT_EQ(form->Label4(1).Caption, std::to_string(*s.rat1));
    }
    if (c.replaced) {
      // A replaced file must match a first start exactly, which shows that nothing from the
      // rejected file was carried over.
      EXPECT_EQ(file(), kFirstStart);
      if (c.file.empty()) {
        EXPECT_FALSE(fs::exists(tk::pathOf(ini() + ".bak"))) << "an empty file has nothing to keep";
      } else {
        // A missing backup gives an empty optional, which never equals the text, so this checks
        // both that the copy exists and that its bytes are the old ones.
        EXPECT_EQ(bytesOf(ini() + ".bak"), c.file);
      }
    } else {
      EXPECT_EQ(file(), c.file) << "a file this version can read is not written at start-up";
      EXPECT_FALSE(fs::exists(tk::pathOf(ini() + ".bak")));
    }
    form.reset();  // gone without its shut-down, so the next case starts from its own file
  }
}

struct WriteBackCase {
  const char* what;
  std::string line;     // in the file read at start-up
  std::string written;  // the line shut-down writes
};

// Each case goes through a full start and shut-down, so it shows what reading changes for good.
// Options come back as 0 or -1, a rating of 2.5 as 2, and blanks around a name are gone, whereas a
// fractional window position and an unknown GameType survive.
TEST_F(SettingsFile, ShutDownWritesBackWhatWasReadInTheFileForm) {
  const std::vector<WriteBackCase> cases{
      {"a kind the menu does not know", "GameType=7", "GameType=7"},
      {"any option not 0 is on", "GameForvard=5", "GameForvard=-1"},
      {"the sound option too", "GameSound=3", "GameSound=-1"},
      {"an option off", "GameForvard=0", "GameForvard=0"},
      {"a window state out of range", "MeWindowState=9", "MeWindowState=0"},
      {"a fractional window value", "MeLeft=1234.5", "MeLeft=1234.5"},
      {"a half rating", "LiderRat(2)=2.5", "LiderRat(2)=2"},
      {"a trimmed current name", "CurName=  \xCF\xE5\xF2\xFF ", "CurName=\xCF\xE5\xF2\xFF"},
      {"name bytes with no Cyrillic meaning", "LiderName(1)=\x88\xFF\x80\xAD\xA0", "LiderName(1)=\x88\xFF\x80\xAD\xA0"},
      {"0x98, a control character, is a blank like the others", "LiderName(1)=a\x98z", "LiderName(1)=a z"},
      {"a lone LF inside a name is a blank", "LiderName(4)=a\nb", "LiderName(4)=a b"},
  };
  for (const WriteBackCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The accepted file holds just a width and the line under test; the other lines found after
    // closing are filled in by shut-down.
    writeBytes(ini(), kHead + "MeWidth=9000\r\n" + c.line + "\r\n");
    start();
    close();
    const std::string written = file();
    EXPECT_TRUE(holdsLine(written, c.written)) << written;
    // 33 is the full layout: 11 lines for [General] with its heading, one empty line, the [Liders]
    // heading and 20 lines for ten names and ratings. A dropped line, or a CR that slipped into a
    // value, would change the count.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 33);
  }
}

// How the window stands when closed, the line that must be written for it, and how the next start
// shows it.
struct CloseCase {
  tk::WindowState closedIn;
  const char* writtenState;
  tk::WindowState reopensIn;
};

// A minimised window is written as state 0, so it reopens normal, although a file that says 1 does
// open minimised. Only the maximised state is carried to the next start.
TEST_F(SettingsFile, ClosingMaximisedOrMinimisedKeepsTheLastNormalPlacement) {
  for (CloseCase c : {CloseCase{tk::WindowState::Maximized, "MeWindowState=2", tk::WindowState::Maximized},
                      CloseCase{tk::WindowState::Minimized, "MeWindowState=0", tk::WindowState::Normal},
                      CloseCase{tk::WindowState::Normal, "MeWindowState=0", tk::WindowState::Normal}}) {
    SCOPED_TRACE(c.writtenState);
    // Without this the second case would start from the maximised state the first one saved, not
    // from the defaults.
    fs::remove(tk::pathOf(ini()));
    start();
    form->platformPlacement({1000, 900, 9000, 7000});  // the user drags and sizes it
    // The rectangle reaches 60 twips past each screen edge: 15360 + 120 = 15480 and 11520 + 120 =
    // 11640. None of these numbers may reach the file, which must keep the placement from the line
    // before.
    if (c.closedIn != tk::WindowState::Normal) form->platformState(c.closedIn, {-60, -60, 15480, 11640});
    close();
    for (const char* line : {"MeLeft=1000", "MeTop=900", "MeWidth=9000", "MeHeight=7000", c.writtenState})
      EXPECT_TRUE(holdsLine(file(), line)) << line << "\n" << file();
    start();
    EXPECT_EQ(form->WindowState(), c.reopensIn);
    EXPECT_EQ(form->normalPlacement(), (tk::Rect{1000, 900, 9000, 7000}));
    form.reset();
  }
}

// The missing device overrules the file in both runs, the one that creates it and the one that
// finds sound on. The start leaves -1 in the file, and only shut-down writes the 0.
TEST_F(SettingsFile, WithNoWaveOutputTheSoundIsOffForTheRunAndWrittenOff) {
  services.waveOutputs = 0;
  start();
  EXPECT_TRUE(holdsLine(file(), "GameSound=-1")) << "the defaults come from the menu as created";
  EXPECT_FALSE(form->MnuGameSound.Checked);
  EXPECT_FALSE(form->MnuGameSound.Enabled);
  // The item is disabled, so a click must not switch the sound back on.
  form->MnuGameSound.click();
  EXPECT_FALSE(form->MnuGameSound.Checked);
  close();
  EXPECT_TRUE(holdsLine(file(), "GameSound=0"));

  writeBytes(ini(), kFirstStart);  // sound on in the file, still no device
  start();
  EXPECT_FALSE(form->MnuGameSound.Checked);
  EXPECT_FALSE(form->MnuGameSound.Enabled);
}

// A round trip through the file with values chosen to be awkward: floats that need enough digits
// to come back equal, such as 0.1f, names holding "=", signs such as № and €, and a no-break space
// that must not be trimmed away as a blank.
TEST_F(SettingsFile, WhatIsSavedLoadsBackToTheSameFields) {
  start();
  // A reference, not a copy: after the reload below, s shows the freshly read fields.
  GameState& s = form->State;
  s.MeLeft = -1012.5f;
  s.MeTop = 0.1f;
  s.MeWidth = 1e7f;
  s.MeHeight = 8000.125f;
  s.MeWindowState = 2;
  s.GameForvard = 0;
  s.GameSound = -1;
  s.GameType = -7;
  s.CurName = "Вася Ё. №1";
  // Slot 0 is filler so that the index matches the row number; the loop starts at 1 and never uses
  // it.
  const std::string names[11] = {
      "", "Петя", "a=b", "ёлка", "", "€ и ™", "x y", "\u00A0", "Zorkun", "Ива нов", "Очень длинное имя игрока"};
  for (std::size_t i = 1; i <= 10; ++i) {
    s.LiderName[i] = names[i];
    // Odd rows lie near the lower 16-bit limit and even rows near the upper one: row 1 gets -32767
    // and row 2 gets 32765. Adding or subtracting the row number keeps each within range.
    s.LiderRat[i] = static_cast<std::int16_t>(i % 2 ? -32768 + static_cast<int>(i) : 32767 - static_cast<int>(i));
  }
  // This must be a real copy, because s itself is wiped and refilled by the next steps.
  const GameState saved = s;
  form->SaveSettings();
  // Wiped before loading, so a field that LoadSettings failed to fill can't pass by still holding
  // its old value.
  form->State = GameState{};
  form->LoadSettings();
  EXPECT_EQ(s.MeLeft, saved.MeLeft);
  EXPECT_EQ(s.MeTop, saved.MeTop);
  EXPECT_EQ(s.MeWidth, saved.MeWidth);
  EXPECT_EQ(s.MeHeight, saved.MeHeight);
  EXPECT_EQ(s.MeWindowState, saved.MeWindowState);
  EXPECT_EQ(s.GameForvard, saved.GameForvard);
  EXPECT_EQ(s.GameSound, saved.GameSound);
  EXPECT_EQ(s.GameType, saved.GameType);
  EXPECT_EQ(s.CurName, saved.CurName);
  EXPECT_EQ(s.LiderName, saved.LiderName);
  EXPECT_EQ(s.LiderRat, saved.LiderRat);
  const std::string written = file();
  EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 33);
}

// A step of the save to break, and whether the new contents are already in place by then.
struct FaultCase {
  settings::WriteStep step;
  const char* what;
  bool newFileInPlace;
};

// The steps run from creating a temporary file to flushing the folder. Up to and including the
// rename a failure must leave the old bytes; after the rename the new file already stands, so a
// failed folder flush still leaves the new ones.
TEST_F(SettingsFile, ASaveCutShortAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  const std::vector<FaultCase> cases{
      {settings::WriteStep::Create, "the temporary file cannot be created", false},
      {settings::WriteStep::Write, "the write stops half way", false},
      {settings::WriteStep::Flush, "the flush to disk fails", false},
      {settings::WriteStep::Close, "closing fails", false},
      {settings::WriteStep::Rename, "the rename over the old file fails", false},
      {settings::WriteStep::FlushFolder, "the folder's flush is lost after the rename", true},
  };
  start();
  const std::string before = file();
  // These two changes make the new contents differ from the old, without which the comparison of
  // old and new would prove nothing.
  form->State.CurName = "Новый";
  form->State.LiderRat[1] = 9999;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Returning true makes that step fail. The function refers to c, a variable of this loop, and
    // is therefore removed again right after the save.
    settings::setWriteFault([&](settings::WriteStep step) { return step == c.step; });
    EXPECT_NO_THROW(form->SaveSettings());
    settings::setWriteFault(nullptr);
    // Read before the second save, which overwrites whatever the broken one left.
    const std::string left = file();
    EXPECT_EQ(namesIn(services.info.folder), std::vector<std::string>{"ZORKUN50.INI"}) << "no half file is left";
    EXPECT_EQ(form->MousePointer, tk::MousePointer::Default);
    // The same state saved without a fault gives the complete new file to compare with.
    form->SaveSettings();
    const std::string after = file();
    EXPECT_NE(after, before);
    EXPECT_EQ(left, c.newFileInPlace ? after : before);
    // Puts the old bytes back so the next step is broken against the same starting file.
    writeBytes(ini(), before);
  }
}

// The click changes an option that shut-down would save, so an unchanged file shows the save
// really failed. The form must unload all the same; the fault stays set until TearDown.
TEST_F(SettingsFile, AShutDownWhoseSaveFailsStillClosesEverything) {
  start();
  const std::string before = file();
  form->MnuGameForvard.click();
  settings::setWriteFault([](settings::WriteStep step) { return step == settings::WriteStep::Rename; });
  close();
  EXPECT_FALSE(form->loaded());
  EXPECT_EQ(file(), before);
}

// Adds the second place the settings file can live, the user's own folder, to everything the base
// fixture offers.
struct SettingsPlace : SettingsFile {
  std::string perUser() const { return services.configFolder + "/ZORKUN50.INI"; }
};

TEST_F(SettingsPlace, WhereTheProgramFolderCannotBeWrittenTheFileLivesInTheUsersFolder) {
  Unwritable readOnly(services.info.folder);
  // Some environments ignore the restriction, and the test would then exercise the ordinary
  // writable case, so it is skipped instead.
  if (!readOnly.holds()) GTEST_SKIP() << "no way here to make a folder unwritable";
  start();
  EXPECT_EQ(bytesOf(perUser()), kFirstStart) << "the per-user folder is created, same name and contents";
  EXPECT_FALSE(fs::exists(tk::pathOf(ini())));
  form->platformPlacement({500, 400, 9000, 7000});
  close();
  // The second start must find the file that closing wrote to the per-user folder, which shows
  // that this place is read as well as written.
  start();
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{500, 400, 9000, 7000}));
}

// The two names are the same text in different encodings: the state holds UTF-8, the file
// Windows-1251. For "Old" both are equal.
struct BesideCase {
  const char* what;
  std::string file;      // next to the program
  const char* nameRead;  // row 3 after start-up
  const char* nameKept;  // row 3 in the per-user file, in Windows-1251
};

// The file beside the program serves as the starting point, and the result goes to the per-user
// file. With another version's file the defaults apply, but here no .bak is made and the old file
// stays where it is.
TEST_F(SettingsPlace, AFileLeftNextToAReadOnlyProgramIsReadButNotReplaced) {
  const std::vector<BesideCase> cases{
      {"this version's file", kHead + "MeWidth=9000\r\nLiderName(3)=Old\r\n", "Old", "Old"},
      {"another version's file", "[General]\r\nApplication=ZORKUN50 V1.0\r\nLiderName(3)=Old\r\n", "Зоркун",
       "\xC7\xEE\xF0\xEA\xF3\xED"},
  };
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves a per-user file behind; the second must start with only the file
    // beside the program.
    fs::remove(tk::pathOf(perUser()));
    writeBytes(ini(), c.file);
    {
      Unwritable readOnly(services.info.folder);
      if (!readOnly.holds()) GTEST_SKIP() << "no way here to make a folder unwritable";
      start();
      EXPECT_EQ(form->State.LiderName[3], c.nameRead);
      close();
    }
    EXPECT_EQ(bytesOf(ini()), c.file) << "the file beside the program is untouched, no copy is made there";
    EXPECT_EQ(namesIn(services.info.folder), std::vector<std::string>{"ZORKUN50.INI"});
    // If the file is missing this gives an empty text, and the line checks below then fail instead
    // of the test breaking off.
    const std::string written = bytesOf(perUser()).value_or("");
    EXPECT_TRUE(holdsLine(written, "Application=ZORKUN50 V2.3")) << written;
    EXPECT_TRUE(holdsLine(written, std::string("LiderName(3)=") + c.nameKept)) << written;
  }
}

// The per-user file asks for a width of 9000, yet the window opens at the default 8000 and that
// file keeps its bytes: it is neither read nor written while the program folder can be used.
TEST_F(SettingsPlace, AWritableProgramFolderIsUsedEvenWithAFileInTheUsersFolder) {
  // The folder is made by hand because the file has to be there before the program first runs.
  fs::create_directories(tk::pathOf(services.configFolder));
  writeBytes(perUser(), kHead + "MeWidth=9000\r\n");
  start();
  EXPECT_EQ(form->normalPlacement(), kCentred);
  EXPECT_EQ(file(), kFirstStart);
  EXPECT_EQ(bytesOf(perUser()), kHead + "MeWidth=9000\r\n");
}

}  // namespace

namespace {

TEST_F(SettingsPlace, AnInstalledCopyWritesNothingBesideItselfEvenWhereItCould) {
  // This file beside the program is the only difference from an ordinary first start. The folder
  // remains writable, so its presence alone must send the settings to the per-user folder.
  writeBytes(services.info.folder + "/zorkun50.shared", "");
  start();
  EXPECT_EQ(bytesOf(perUser()), kFirstStart);
  form->platformPlacement({500, 400, 9000, 7000});
  close();
  // Checked after both a start and a shut-down, so neither of the two writes may have touched the
  // program folder.
  EXPECT_EQ(namesIn(services.info.folder), std::vector<std::string>{"zorkun50.shared"})
      << "no settings file and no probe left in a shared program folder";
  start();
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{500, 400, 9000, 7000}));
}

}  // namespace
