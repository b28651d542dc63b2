// The Win32 front end on a real (wine) desktop: a small form shown through it, its windows read
// back with the Win32 calls, input sent as the system sends it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/front_end.h"
#include "toolkit/win32/text.h"
#include "toolkit/win32/win32_clock.h"
#include "toolkit/win32/win32_services.h"

namespace {

// Sets up a small form with buttons, a filtered text box and a hidden frame, and checks both
// directions between that model and its real windows. Property changes reach the windows when
// frontEnd.sync() runs, and posted messages reach the form when frontEnd.runPending() runs. A test
// therefore changes, syncs and reads a window, or posts, runs and reads the form's counters. The
// fixture repeats this setup for each test, so counts start at zero. The clock test at the end
// uses no front end and pumps its messages itself.
class TestForm : public tk::Form {
 public:
  explicit TestForm(tk::App& app) : tk::Form(app, "TestForm") {
    Caption = "Проверка";
    // Positions and sizes are in twips: at 96 DPI a pixel is 15 twips, so 6000 by 4500 makes a
    // window of 400 by 300 pixels.
    setLeft(1500);
    setTop(1500);
    setWidth(6000);
    setHeight(4500);
    Label1.Left = 300, Label1.Top = 300, Label1.Width = 1500, Label1.Height = 300;
    Label1.Caption = "Метка";
    Command1.Left = 300, Command1.Top = 900, Command1.Width = 1500, Command1.Height = 450;
    Command1.Caption = "Кнопка";
    Command1.Default = true;
    Command1.Click = [this] { ++clicks; };
    Command2.Left = 2100, Command2.Top = 900, Command2.Width = 1500, Command2.Height = 450;
    Command2.Caption = "Отмена";
    Command2.Cancel = true;
    Command2.Click = [this] { ++cancels; };
    Text1.Left = 300, Text1.Top = 1500, Text1.Width = 3000, Text1.Height = 300;
    // Letters only, in upper case: a filter that changes what is typed.
    Text1.Filter = [](const std::string& proposed, const std::string&) {
      std::string kept;
      // The cast matters because isalpha is undefined for negative values, which the bytes of
      // non-ASCII text can be where char is signed.
      for (char c : proposed)
        if (std::isalpha(static_cast<unsigned char>(c))) kept += static_cast<char>(std::toupper(c));
      return kept;
    };
    Frame1.Left = 300, Frame1.Top = 2100, Frame1.Width = 3000, Frame1.Height = 1200;
    Frame1.Caption = "Рамка";
    // Starts hidden so that a test can see Command3 without a window first and with one after the
    // frame is shown.
    Frame1.Visible = false;
    Command3.Left = 150, Command3.Top = 450, Command3.Width = 1500, Command3.Height = 450;
    Command3.Caption = "В рамке";
    MouseDown = [this](int button, int shift, float x, float y) { presses.push_back({button, shift, x, y}); };
  }

  struct Press {
    int button, shift;
    float x, y;
  };
  tk::Label Label1{*this, "Label1"};
  tk::CommandButton Command1{*this, "Command1"};
  tk::CommandButton Command2{*this, "Command2"};
  tk::TextBox Text1{*this, "Text1"};
  tk::Frame Frame1{*this, "Frame1"};
  // Must be declared after Frame1: its constructor registers it with the frame, and its
  // destructor, which runs first, takes it out again while the frame still exists.
  tk::CommandButton Command3{Frame1, "Command3"};
  int clicks = 0, cancels = 0;
  std::vector<Press> presses;
};

// The order of the members counts: app keeps references to services and clock, form and frontEnd
// are built on app, and destruction runs the other way, so the front end goes before the form.
struct Win32FrontEnd : ::testing::Test {
  tk::win32::Win32Services services;
  tk::win32::Win32Clock clock;
  tk::App app{services, clock};
  TestForm form{app};
  tk::win32::FrontEnd frontEnd{app, services, clock};

  void SetUp() override {
    // Left empty so that unloading the fixture's only form sets nothing else going through this
    // hook.
    frontEnd.onLastFormUnloaded = [] {};
    form.load();
    form.show();
    frontEnd.sync();
    frontEnd.runPending();
  }

  // Works only while the form has a window: frontEnd.window() gives null after an unload and a
  // sync, so a test of unloading must keep the handle beforehand.
  HWND window() const { return frontEnd.window(form)->hwnd(); }
  // The child window showing a caption, searched through frames too.
  HWND child(const wchar_t* caption) const {
    // The callback must be a lambda without captures to serve as a plain function pointer, so the
    // caption and the result travel through the LPARAM.
    struct Find {
      const wchar_t* caption;
      HWND found;
    } find{caption, nullptr};
    ::EnumChildWindows(
        window(),
        [](HWND h, LPARAM lp) -> BOOL {
          auto* f = reinterpret_cast<Find*>(lp);
          wchar_t text[64] = {};
          ::GetWindowTextW(h, text, 64);
          if (std::wstring(text) == f->caption) {
            f->found = h;
            // Ends the enumeration at the first match. With no match found stays null, which the
            // tests use to show that a control has no window.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
  }
  // GetWindowRect answers in screen coordinates; the rectangle is then mapped as two points into
  // the form's client area, where control positions are measured.
  RECT inClient(HWND h) const {
    RECT r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(HWND_DESKTOP, window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // An lParam of 1 means a repeat count of one with bit 30 clear, which is a fresh press and not
  // one repeated by a held key.
  void key(HWND target, WPARAM vk) {
    ::PostMessageW(target, WM_KEYDOWN, vk, 1);
    frontEnd.runPending();
  }
};

TEST_F(Win32FrontEnd, TheFormIsATopLevelWindowOfItsSizeWithItsCaption) {
  const float tpp = services.twipsPerPixelX();
  RECT outer;
  ::GetWindowRect(window(), &outer);
  // Adding 0.5 before the cast rounds to the nearest pixel: 6000 twips are 400 pixels at 96 DPI
  // and 600 at 144.
  EXPECT_EQ(outer.right - outer.left, static_cast<LONG>(6000 / tpp + 0.5f));
  EXPECT_EQ(outer.bottom - outer.top, static_cast<LONG>(4500 / tpp + 0.5f));
  wchar_t caption[64] = {};
  ::GetWindowTextW(window(), caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Проверка");
  EXPECT_TRUE(::IsWindowVisible(window()));
  // The client area the model computes from its frame insets is the window's own.
  RECT client;
  ::GetClientRect(window(), &client);
  EXPECT_EQ(client.right, static_cast<LONG>(form.ScaleWidth() / tpp + 0.5f));
  EXPECT_EQ(client.bottom, static_cast<LONG>(form.ScaleHeight() / tpp + 0.5f));
}

TEST_F(Win32FrontEnd, TwipsPerPixelComeFromTheMonitorsDpi) {
  const UINT dpi = ::GetDpiForWindow(window());
  // An inch has 1440 twips, so 96 DPI gives 15 twips a pixel and 144 DPI gives 10.
  EXPECT_FLOAT_EQ(services.twipsPerPixelX(), 1440.0f / static_cast<float>(dpi));
  // The run at a raised DPI says which it set.
  wchar_t expected[8] = {};
  // When the variable is not set the call returns 0, and only the ratio above is checked.
  if (::GetEnvironmentVariableW(L"ZORKUN_EXPECT_DPI", expected, 8) > 0) {
    EXPECT_EQ(dpi, std::stoul(expected));
  }
}

TEST_F(Win32FrontEnd, ButtonsAndBoxesAreChildWindowsAtTheirPlaceAndHiddenOnesHaveNone) {
  const float tpp = services.twipsPerPixelX();
  HWND button = child(L"Кнопка");
  ASSERT_TRUE(button);
  const RECT r = inClient(button);
  EXPECT_EQ(r.left, static_cast<LONG>(300 / tpp + 0.5f));
  EXPECT_EQ(r.top, static_cast<LONG>(900 / tpp + 0.5f));
  EXPECT_EQ(r.right - r.left, static_cast<LONG>(1500 / tpp + 0.5f));
  // The low four bits of a button's style hold its type; the mask drops the other style bits
  // before comparing.
  EXPECT_EQ(::GetWindowLongW(button, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON) << "the default button looks it";
  EXPECT_EQ(::GetWindowLongW(child(L"Отмена"), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
  EXPECT_FALSE(child(L"В рамке")) << "a hidden frame's controls get their windows when it first shows";
  form.Frame1.Visible = true;
  // Showing the frame changes only the model; the windows of the frame and its button exist after
  // this sync.
  frontEnd.sync();
  HWND inFrame = child(L"В рамке");
  ASSERT_TRUE(inFrame);
  EXPECT_EQ(::GetParent(::GetParent(inFrame)), window()) << "it lies in the frame's own window";
}

TEST_F(Win32FrontEnd, AClickOnAButtonClicksItOnceAndEscAndEnterClickTheCancelAndDefaultButtons) {
  ::SendMessageW(child(L"Кнопка"), BM_CLICK, 0, 0);
  frontEnd.runPending();
  // The count runs on through the test, 1 here and 2 after Enter, so a click delivered twice would
  // show at either step.
  EXPECT_EQ(form.clicks, 1);
  // Enter clicks the default button, Esc the cancel button; a held key clicks once.
  key(window(), VK_RETURN);
  EXPECT_EQ(form.clicks, 2);
  key(window(), VK_ESCAPE);
  EXPECT_EQ(form.cancels, 1);
  ::PostMessageW(window(), WM_KEYDOWN, VK_ESCAPE, 1 | (1 << 30));  // repeated by a held key
  frontEnd.runPending();
  EXPECT_EQ(form.cancels, 1);
}

TEST_F(Win32FrontEnd, WhatIsTypedPassesTheFilterAndTheBoxShowsWhatWasKept) {
  HWND box = nullptr;
  // The box has no caption to search for, so it is found by its window class among the form's
  // direct children. The form has a single text box, so there is no other match to confuse it
  // with.
  for (HWND h = ::GetWindow(window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    wchar_t cls[16] = {};
    ::GetClassNameW(h, cls, 16);
    if (std::wstring(cls) == L"Edit") box = h;
  }
  ASSERT_TRUE(box);
  ::SetWindowTextW(box, L"ab1c");  // as typing would leave it: EN_CHANGE follows
  frontEnd.runPending();
  // userEdit() marks the box dirty before filtering, so the front end can replace the typed ab1c
  // with the kept ABC on screen too.
  EXPECT_EQ(form.Text1.Text(), "ABC");
  wchar_t shown[16] = {};
  ::GetWindowTextW(box, shown, 16);
  EXPECT_EQ(std::wstring(shown), L"ABC");
  form.Text1.setText("XY");  // set by the program: shown, and no edit of the user's
  frontEnd.sync();
  ::GetWindowTextW(box, shown, 16);
  EXPECT_EQ(std::wstring(shown), L"XY");
  EXPECT_EQ(form.Text1.Text(), "XY");
}

TEST_F(Win32FrontEnd, APressOnTheFormReachesItInTwipsWithItsButtonAndShiftState) {
  const float tpp = services.twipsPerPixelX();
  // A point on no control at 96 DPI and at 144.
  ::PostMessageW(window(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(380, 40));
  ::PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(381, 41));
  ::PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(381, 41));  // a double click: two shots
  frontEnd.runPending();
  // Asserted and not merely expected, because the lines below index the first three presses.
  ASSERT_EQ(form.presses.size(), 3u);
  EXPECT_EQ(form.presses[0].button, tk::RightButton);
  EXPECT_EQ(form.presses[0].shift, 1);
  // Mouse messages carry client pixels, the handler gets twips: 380 pixels are 5700 twips at 96
  // DPI and 3800 at 144.
  EXPECT_FLOAT_EQ(form.presses[0].x, 380 * tpp);
  EXPECT_FLOAT_EQ(form.presses[0].y, 40 * tpp);
  EXPECT_EQ(form.presses[1].button, tk::LeftButton);
  EXPECT_EQ(form.presses[2].button, tk::LeftButton);
}

TEST_F(Win32FrontEnd, KeepingOnTopMakesTheWindowTopmostAndBack) {
  // Takes effect on the window at once, so the style is read without a sync or a run of the
  // messages.
  services.keepOnTop(form, true);
  EXPECT_TRUE(::GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  const HWND before = window();
  services.keepOnTop(form, false);
  EXPECT_FALSE(::GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(window(), before) << "the same window, not a new one";
}

TEST_F(Win32FrontEnd, AboveItsLineAFrameOwnsOnlyItsCaptionStrip) {
  form.Frame1.Visible = true;
  frontEnd.sync();
  HWND frame = ::GetParent(child(L"В рамке"));
  RECT r;
  ::GetClientRect(frame, &r);
  // GetWindowRgn copies into a region that must already exist, hence the empty one; it returns
  // ERROR when the window has no region set.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(frame, region), ERROR);
  EXPECT_TRUE(::PtInRegion(region, r.right / 2, r.bottom / 2)) << "the body";
  EXPECT_TRUE(::PtInRegion(region, 12, 2)) << "the caption's strip";
  // The caption is short and starts at the left, so this point near the right edge would be inside
  // only if the frame claimed its whole rectangle.
  EXPECT_FALSE(::PtInRegion(region, r.right - 3, 1)) << "beside the caption, above the line";
  ::DeleteObject(region);
}

TEST_F(Win32FrontEnd, TheFormsPointerShowsOverItsSurfaceWithTheHotSpotScaledWithIt) {
  // WM_SETCURSOR names the window under the pointer in its wParam, so the form can be asked about
  // itself or a child without moving the real mouse.
  const auto pointerOver = [this](HWND h) {
    ::SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  form.MousePointer = tk::MousePointer::Hourglass;
  frontEnd.sync();
  EXPECT_EQ(pointerOver(window()), ::LoadCursorW(nullptr, IDC_WAIT));
  form.MouseIcon = tk::Picture{"cursor.svg"};
  form.MouseIconHotX = 15;
  form.MouseIconHotY = 15;
  form.MousePointer = tk::MousePointer::Custom;
  frontEnd.sync();
  HCURSOR custom = pointerOver(window());
  ICONINFO info{};
  // GetIconInfo makes new bitmaps for the caller, which is why both are deleted below.
  ASSERT_TRUE(::GetIconInfo(custom, &info)) << "the aiming cursor is made from its picture";
  const UINT dpi = ::GetDpiForWindow(window());
  // The hot spot grows with the picture: MulDiv rounds to nearest, so 15 stays 15 at 96 DPI and
  // becomes 23 at 144, while the 32 pixel width becomes 48.
  EXPECT_EQ(info.xHotspot, static_cast<DWORD>(::MulDiv(15, dpi, 96)));
  EXPECT_EQ(info.yHotspot, static_cast<DWORD>(::MulDiv(15, dpi, 96)));
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, ::MulDiv(32, static_cast<int>(dpi), 96));
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  // Over a button the aiming cursor gives way to the arrow.
  EXPECT_NE(pointerOver(child(L"Кнопка")), custom);
}

TEST_F(Win32FrontEnd, AnUnloadedFormTakesItsWindowWithIt) {
  const HWND before = window();
  ASSERT_TRUE(form.unload());
  // The window goes in this sync; until then the handle kept above is the one to watch.
  frontEnd.sync();
  EXPECT_EQ(frontEnd.window(form), nullptr);
  EXPECT_FALSE(::IsWindow(before));
}

}  // namespace

namespace {

// The clock's message-only window, where its ticks arrive.
HWND clockWindow() { return ::FindWindowExW(HWND_MESSAGE, nullptr, L"Zorkun50Clock", nullptr); }

// Runs the messages until `done`, or for `rounds` of 5 ms.
void pumpUntil(const std::function<bool()>& done, int rounds = 400) {
  // The default 400 rounds give up after about two seconds, and nothing tells the caller which way
  // the wait ended, so it checks its condition again. A done that stays false makes a plain wait:
  // 20 rounds last about 100 ms.
  for (int i = 0; i < rounds && !done(); ++i) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(5);
  }
}

TEST(Win32Clock, ARunningTimerTicksAndAStoppedOrForgottenOneTakesNoTickLeftInTheQueue) {
  tk::win32::Win32Services services;
  tk::win32::Win32Clock clock;
  tk::App app{services, clock};
  tk::Form form(app, "Form1");
  int ticks = 0;
  // Held by pointer so that the test can destroy it midway while the form and the clock live on.
  auto timer = std::make_unique<tk::Timer>(form, "Timer1", 10, true);
  timer->TimerEvent = [&] { ++ticks; };
  form.load();
  ASSERT_TRUE(clock.counting(*timer));
  pumpUntil([&] { return ticks >= 2; });
  EXPECT_GE(ticks, 2) << "it goes on ticking";

  // A tick already queued when the timer stops is dropped: the first timer's id is 1.
  timer->setEnabled(false);
  EXPECT_FALSE(clock.counting(*timer));
  const int before = ticks;
  ::PostMessageW(clockWindow(), WM_TIMER, 1, 0);
  pumpUntil([] { return false; }, 20);
  EXPECT_EQ(ticks, before);

  // A timer destroyed, and another made in its place: the old one's tick reaches neither.
  timer.reset();
  int newTicks = 0;
  // The interval is far longer than the wait below, so a rise in newTicks could come only from the
  // stale message.
  auto next = std::make_unique<tk::Timer>(form, "Timer2", 100000, true);
  next->TimerEvent = [&] { ++newTicks; };
  // Called by hand because the form was loaded before this timer existed.
  next->formLoaded(true);
  ::PostMessageW(clockWindow(), WM_TIMER, 1, 0);
  pumpUntil([] { return false; }, 20);
  EXPECT_EQ(newTicks, 0);
  EXPECT_EQ(ticks, before);
}

}  // namespace
