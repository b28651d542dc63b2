// The form toolkit on its own: control arrays, stacking and press routing, timers on the
// virtual clock, keys, re-entrant resizing and unloading.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/control_array.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/timer.h"
#include "toolkit/virtual_clock.h"

namespace {

// Runs the toolkit without a window system: the tests build forms and controls on an App joined to
// fake services and a virtual clock, then drive them with calls such as press, keyEnter,
// platformPlacement and clock.advance. The handlers write to local logs and counters that are
// compared afterwards, so the order of events is checked as well as their number. Time stands
// still until a test advances the clock, which makes every tick exact. Input and timers are tried
// on a form that has been loaded, since a timer counts only from then on.
struct Fixture : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  // Declared last, so the services and the clock it is built from exist before it and are
  // destroyed after it.
  tk::App app{services, clock};
};

using ControlArrays = Fixture;

// A plain copy of a control would never be registered with its container; only a control
// array makes copies, of its template, through the constructor that takes an index.
static_assert(!std::is_copy_constructible_v<tk::Image> && !std::is_copy_assignable_v<tk::Image>);
static_assert(!std::is_copy_constructible_v<tk::Label> && !std::is_copy_constructible_v<tk::TextBox>);
static_assert(!std::is_copy_constructible_v<tk::CommandButton> && !std::is_copy_constructible_v<tk::Frame>);
static_assert(std::is_constructible_v<tk::Image, const tk::Image&, int>);

TEST_F(ControlArrays, LoadedElementsAreHiddenCopiesOfTheTemplateAndCountIncludesIt) {
  tk::Form form(app, "F");
  tk::ControlArray<tk::Image> pics(form, "Pic");
  tk::Image& tmpl = pics.design(0);
  tmpl.Left = 10, tmpl.Top = 20, tmpl.Width = 480, tmpl.Height = 480;
  tmpl.Stretch = true;
  tmpl.Picture = tk::Picture{"hole.svg"};
  tmpl.Visible = true;
  EXPECT_EQ(pics.count(), 1);

  tk::Image& copy = pics.load(1);
  // The template was made visible above, so a hidden copy shows that Visible is reset by load()
  // while the other properties checked here are carried over.
  EXPECT_FALSE(copy.Visible);
  EXPECT_EQ(copy.Index, 1);
  EXPECT_EQ(copy.Name, "Pic");
  EXPECT_EQ(copy.Picture->source, "hole.svg");
  EXPECT_TRUE(copy.Stretch);
  EXPECT_EQ(copy.Width, 480);
  EXPECT_EQ(copy.Left, 10);
  pics.load(2);
  EXPECT_EQ(pics.count(), 3);
  pics.unload(2);
  pics.unload(1);
  EXPECT_EQ(pics.count(), 1);
  EXPECT_FALSE(pics.exists(1));
  // Only the template is left in the form's own list: unloading takes an element out of its
  // container as well as out of the array.
  EXPECT_EQ(form.windowlessControls().size(), 1u);
}

TEST_F(ControlArrays, ArrayHandlersReceiveTheIndex) {
  tk::Form form(app, "F");
  tk::ControlArray<tk::CommandButton> buttons(form, "B");
  tk::ControlArray<tk::TextBox> boxes(form, "T");
  // Indices may have gaps: 0 and 2 exist here without a 1, and the handler gets the element's
  // index, not its position.
  buttons.design(0);
  buttons.design(2);
  boxes.design(1);
  std::vector<int> clicks, changes;
  buttons.Click = [&](int i) { clicks.push_back(i); };
  boxes.Change = [&](int i) { changes.push_back(i); };
  buttons(2).click();
  buttons(0).click();
  // A disabled button ignores click(), so the third click adds nothing and the log stays at 2, 0.
  buttons(0).Enabled = false;
  buttons(0).click();
  boxes(1).setText("a");
  boxes(1).setText("a");  // the same text is no change
  EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
  EXPECT_EQ(changes, (std::vector<int>{1}));
}

using Presses = Fixture;

// A window with two pictures overlapping a label, and a frame holding a label.
struct PressScene {
  // The body runs after all the members below are built, in the order they are declared. The form
  // comes first because the controls register with it, and the windowless ones stack in that
  // order: high over low over label.
  explicit PressScene(tk::App& app) : form(app, "F") {
    // The three controls have different types, so the casts give the braced list the one element
    // type it needs.
    for (tk::Control* c :
         {static_cast<tk::Control*>(&label), static_cast<tk::Control*>(&low), static_cast<tk::Control*>(&high)}) {
      c->Left = 100, c->Top = 100, c->Width = 200, c->Height = 200;
    }
    frame.Left = 1000, frame.Top = 1000, frame.Width = 1000, frame.Height = 1000;
    inner.Left = 100, inner.Top = 100, inner.Width = 100, inner.Height = 100;
    // Makes a handler that logs its name, the button and the point cut to whole numbers, as in
    // "high 1 50,60". It holds a pointer to this scene, so the scene must stay where it was built.
    auto record = [this](const char* who) {
      return [this, who](int b, int, float x, float y) {
        log.push_back(std::string(who) + " " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
      };
    };
    form.MouseDown = record("form");
    label.MouseDown = record("label");
    low.MouseDown = record("low");
    high.MouseDown = record("high");
    frame.MouseDown = record("frame");
    form.load();
  }
  tk::Form form;
  tk::Label label{form, "label"};
  tk::Image low{form, "low"};
  tk::Image high{form, "high"};
  tk::Frame frame{form, "frame"};
  // Has no handler on purpose: a press that lands here leaves no trace in the log.
  tk::Label inner{frame, "inner"};
  std::vector<std::string> log;
};

TEST_F(Presses, GoToTheFrontMostVisibleWindowlessControlWithThePointRelativeToIt) {
  PressScene s(app);
  // All three controls start at 100,100, so the point 150,160 is reported as 50,60, and only the
  // front one hears of it.
  s.form.press(1, 0, 150, 160);
  s.high.Visible = false;
  s.form.press(2, 0, 150, 160);
  // The last one brought forward wins: label ends up over low, while high is still hidden. At 299
  // the press is on pixel 19, the last one the label covers (7 to 19); 300 is on pixel 20.
  s.low.bringToFront();
  s.label.bringToFront();
  s.form.press(1, 0, 299, 299);
  s.form.press(1, 0, 300, 300);  // just outside: the window itself
  EXPECT_EQ(s.log, (std::vector<std::string>{"high 1 50,60", "low 2 50,60", "label 1 199,199", "form 1 300,300"}));
}

TEST_F(Presses, AControlTakesThePressesOnThePixelsItIsDrawnOn) {
  // Left, top, width and height each round to whole pixels of 15 twips: the control covers those
  // pixels, wherever its twips fall between them, in the window and in a frame.
  const struct {
    float left, width;
    int first, last;  // the pixels it covers
  } cases[] = {
      {1000, 480, 67, 98},  // 66.7 rounds up: pixel 66 is not the control's, though its twips reach into it
      {1010, 470, 67, 97},  // 31.3 pixels wide shows 31: pixel 98 is not the control's either
      {1000, 490, 67, 99},  // 32.7 wide shows 33: pixel 99 is, though the twips end before it
      {1005, 480, 67, 98},  // on the grid
  };
  tk::Form form(app, "F");
  tk::Frame frame(form, "Frame");
  tk::Label onForm(form, "onForm"), inFrame(frame, "inFrame");
  frame.Left = 3000, frame.Top = 0, frame.Width = 3000, frame.Height = 3000;
  form.load();
  // Makes the window large enough for the frame, which reaches from 3000 to 6000 twips.
  form.platformPlacement({0, 0, 9000, 9000});
  std::vector<std::string> took;
  onForm.MouseDown = inFrame.MouseDown = [&](int, int, float, float) { took.push_back("control"); };
  form.MouseDown = frame.MouseDown = [&](int, int, float, float) { took.push_back("container"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left + c.width / 1000);
    for (tk::Label* label : {&onForm, &inFrame}) {
      // The same numbers serve both axes, so each row of the table checks left and right edges as
      // well as top and bottom ones.
      label->Left = label->Top = c.left;
      label->Width = label->Height = c.width;
      // Presses are given in window twips, so the frame's Left is added across; its Top is 0, so
      // nothing is added down. 3000 twips are 200 whole pixels, which keeps the frame's pixel grid
      // in line with the window's.
      const float offset = label == &onForm ? 0 : frame.Left;
      // Goes one pixel beyond each end, so a control that is too wide fails as surely as one that
      // is too narrow.
      for (int pixel = c.first - 1; pixel <= c.last + 1; ++pixel) {
        // Aims at the centre of the pixel, for example 67.5 x 15 = 1012.5 for pixel 67, to keep
        // rounding of the press itself out of the result. The other coordinate lies well inside
        // the control, so only one edge is tested at a time.
        const float middle = (pixel + 0.5f) * 15, inside = c.left + 200;
        took.clear();
        form.press(tk::LeftButton, 0, offset + middle, inside);  // across
        form.press(tk::LeftButton, 0, offset + inside, middle);  // down
        const char* expected = pixel >= c.first && pixel <= c.last ? "control" : "container";
        EXPECT_EQ(took, (std::vector<std::string>{expected, expected})) << label->Name << " pixel " << pixel;
      }
    }
  }
}

TEST_F(Presses, AControlWithoutAHandlerSwallowsThePress) {
  PressScene s(app);
  tk::Image cover(s.form, "cover");
  cover.Width = 5000, cover.Height = 5000;
  // Cover was built last and so lies in front. The press ends there and does not fall through to
  // high, which gets only the second one, after cover is hidden.
  s.form.press(1, 0, 150, 150);
  cover.Visible = false;
  s.form.press(1, 0, 150, 150);
  EXPECT_EQ(s.log, (std::vector<std::string>{"high 1 50,50"}));
}

TEST_F(Presses, WindowedControlsLieAboveWindowlessOnesWhateverTheOrder) {
  PressScene s(app);
  tk::Image picture(s.form, "front");
  picture.Left = 1000, picture.Top = 1000, picture.Width = 500, picture.Height = 500;
  picture.MouseDown = [&](int, int, float, float) { s.log.push_back("picture"); };
  // Even at the front of the windowless controls, the picture stays beneath the frame, which is a
  // windowed control.
  picture.bringToFront();
  s.form.press(2, 0, 1150, 1160);  // on the frame's inner label: taken by it, no handler
  s.form.press(2, 0, 1050, 1050);  // on the frame's own surface
  // A hidden frame takes no presses, so the same point now reaches the picture beneath.
  s.frame.Visible = false;
  s.form.press(2, 0, 1050, 1050);
  EXPECT_EQ(s.log, (std::vector<std::string>{"frame 2 50,50", "picture"}));
}

using Timers = Fixture;

TEST_F(Timers, FireOnTheVirtualClockAndFollowTheEnablingRule) {
  tk::Form form(app, "F");
  tk::Timer fast(form, "fast", 50, true);
  tk::Timer slow(form, "slow", 1000, false);
  std::vector<std::string> log;
  fast.TimerEvent = [&] { log.push_back("fast@" + std::to_string(clock.now())); };
  slow.TimerEvent = [&] { log.push_back("slow@" + std::to_string(clock.now())); };
  clock.advance(100);
  EXPECT_TRUE(log.empty()) << "timers count only once the form is loaded";
  // Loaded at 100, so the first fast tick comes at 150 and not at 50.
  form.load();
  clock.advance(120);
  // The clock stands at 220, which puts the slow tick at 1220.
  slow.setEnabled(true);  // a full interval from now
  clock.advance(980);
  // Now at 1200: the tick due at this very moment has already run, so fast@1200 is the last of
  // them.
  fast.setEnabled(false);
  clock.advance(20);
  // Restarts the count at 1220, so the next tick is due at 1520. The advance by 299 stops just
  // short of it.
  slow.setInterval(300);  // a running timer starts again
  clock.advance(299);
  clock.advance(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"fast@150",  "fast@200",  "fast@250",  "fast@300",  "fast@350",  "fast@400",
                                      "fast@450",  "fast@500",  "fast@550",  "fast@600",  "fast@650",  "fast@700",
                                      "fast@750",  "fast@800",  "fast@850",  "fast@900",  "fast@950",  "fast@1000",
                                      "fast@1050", "fast@1100", "fast@1150", "fast@1200", "slow@1220", "slow@1520"}));
}

TEST_F(Timers, AHandlerThatStopsOrRetimesItsTimerIsObeyed) {
  tk::Form form(app, "F");
  tk::Timer once(form, "once", 1000, true);
  tk::Timer retime(form, "retime", 1000, true);
  int onceTicks = 0;
  std::vector<std::int64_t> retimed;
  once.TimerEvent = [&] {
    ++onceTicks;
    // Without effect from inside the handler, this timer would tick five times in the 5000
    // advanced.
    once.setEnabled(false);
  };
  retime.TimerEvent = [&] {
    retimed.push_back(clock.now());
    // The new interval counts from the tick that sets it: 1000, then 250 later 1250, then 1000
    // later 2250, and so on up to 5000.
    retime.setInterval(retime.Interval() == 1000 ? 250 : 1000);
  };
  form.load();
  clock.advance(5000);
  EXPECT_EQ(onceTicks, 1);
  EXPECT_EQ(retimed, (std::vector<std::int64_t>{1000, 1250, 2250, 2500, 3500, 3750, 4750, 5000}));
  EXPECT_FALSE(once.running());
}

TEST_F(Timers, StopCountingWhenTheFormUnloads) {
  tk::Form form(app, "F");
  tk::Timer t(form, "t", 10, true);
  int ticks = 0;
  t.TimerEvent = [&] { ++ticks; };
  form.load();
  clock.advance(30);
  form.unload();
  clock.advance(100);
  // The ticks at 10, 20 and 30; the 100 after unloading would have brought ten more.
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(clock.anyRunning());
}

using Keys = Fixture;

TEST_F(Keys, EscClicksTheCancelButtonEvenOutOfSightAndEnterTheShownDefault) {
  tk::Form form(app, "F");
  tk::CommandButton cancel(form, "cancel");
  tk::Frame frame(form, "frame");
  tk::CommandButton ok(frame, "ok");
  tk::CommandButton other(form, "other");
  cancel.Cancel = true;
  // Off the left edge but still Visible. Esc reaches it there, unlike Enter, which passes over a
  // default button whose frame is hidden.
  cancel.Left = -1012.5f;
  ok.Default = true;
  frame.Visible = false;
  std::vector<std::string> log;
  cancel.Click = [&] { log.push_back("cancel"); };
  ok.Click = [&] { log.push_back("ok"); };
  other.Click = [&] { log.push_back("other"); };
  form.load();
  form.show();
  form.keyEscape();
  form.keyEnter();  // the default button's frame is hidden
  frame.Visible = true;
  form.keyEnter();
  other.setFocus();
  form.keyEnter();  // a focused button takes Enter itself
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "ok", "other"}));
}

using Windows = Fixture;

TEST_F(Windows, SettingTheSizeInsideResizeRaisesItAgainAtOnce) {
  tk::Form form(app, "F");
  std::vector<std::string> log;
  form.Resize = [&] {
    log.push_back("resize " + std::to_string(int(form.Width())));
    // The call raises Resize again before it returns, so the inner "resize 5000" and "after 5000"
    // come before the outer "after 5000". The comparison ends the recursion, as the inner call
    // finds 5000 already reached.
    if (form.Width() < 5000) form.setWidth(5000);
    log.push_back("after " + std::to_string(int(form.Width())));
  };
  form.setWidth(6000);  // not loaded yet: no event
  form.load();
  form.show();
  form.platformPlacement({0, 0, 4000, 6000});
  EXPECT_EQ(log, (std::vector<std::string>{"resize 4000", "resize 5000", "after 5000", "after 5000"}));
  // The width the handler chose replaces the 4000 that the platform sent.
  EXPECT_EQ(form.normalPlacement().width, 5000);
}

TEST_F(Windows, ClientSizeIsTheOuterSizeLessTheFrameAndMaximisingKeepsTheNormalPlacement) {
  tk::Form form(app, "F");
  form.setFrameInsets({60, 300, 60, 60});
  form.load();
  form.setLeft(100);
  form.setTop(200);
  form.setWidth(8000);
  form.setHeight(6000);
  // The frame takes 60 + 60 from the width and 300 + 60 from the height: 8000 - 120 = 7880 and
  // 6000 - 360 = 5640.
  EXPECT_EQ(form.ScaleWidth(), 7880);
  EXPECT_EQ(form.ScaleHeight(), 5640);
  int resizes = 0;
  form.Resize = [&] { ++resizes; };
  form.setWindowState(tk::WindowState::Maximized);
  EXPECT_EQ(form.ScaleWidth(), services.screenW);
  form.setWidth(9000);  // only the placement to restore to
  form.setWindowState(tk::WindowState::Normal);
  EXPECT_EQ(form.Width(), 9000);
  EXPECT_EQ(form.Left(), 100);
  // One for maximising and one for restoring; setWidth while maximised raises none.
  EXPECT_EQ(resizes, 2);
  form.platformPlacement({500, 600, 9000, 6000});  // moved, not sized: no Resize
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(form.Left(), 500);
}

TEST_F(Windows, UnloadAsksFirstRunsOnceAndCanBeRefused) {
  tk::Form form(app, "F");
  int unloads = 0;
  bool refuse = true;
  form.QueryUnload = [&](int& cancel, tk::UnloadMode) { cancel = refuse ? 1 : 0; };
  form.Unload = [&](int&) {
    ++unloads;
    // Must return without raising Unload again, or the handler would call itself without end.
    form.unload();  // already under way: not started again
  };
  form.load();
  EXPECT_EQ(app.forms().size(), 1u);
  EXPECT_FALSE(form.unload());
  EXPECT_TRUE(form.loaded());
  refuse = false;
  form.platformCloseRequest();
  EXPECT_FALSE(form.loaded());
  // The refused attempt stopped at QueryUnload, so Unload ran only for the close request, which
  // takes the same path as unload().
  EXPECT_EQ(unloads, 1);
  EXPECT_TRUE(app.forms().empty());
}

}  // namespace
