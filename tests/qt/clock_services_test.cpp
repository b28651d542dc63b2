// The real clock and services under the front end: timers tick on precise QTimers and what a
// tick changes is shown; a window the model refuses to close stays; the platform's answers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <memory>
#include <optional>

#include "tests/qt/qt_harness.h"
#include "toolkit/controls.h"
#include "toolkit/qt/control_host.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/sound_output.h"
#include "toolkit/timer.h"

namespace {

using namespace zorkun_test;

// A small form whose label shows how often its timer has ticked, so a test can compare the model
// with what is painted. The members below are initialised before the constructor body runs, so the
// body may already set up the label and the timer.
struct Probe : tk::Form {
  explicit Probe(tk::App& app) : tk::Form(app, "Probe") {
    Caption = "Проба";
    setWidth(6000);
    setHeight(4500);
    Count.Left = 300, Count.Top = 300, Count.Width = 1500, Count.Height = 300;
    Count.Caption = "0";
    Tick.TimerEvent = [this] {
      ++ticks;
      Count.Caption = std::to_string(ticks);
      // The timer switches itself off from inside its own handler, so the count stops at exactly 3
      // and the tests can wait for that value.
      if (ticks == 3) Tick.setEnabled(false);
    };
    // A nonzero cancel keeps the form loaded. The unload mode is ignored, so the flag decides for
    // each way of closing.
    QueryUnload = [this](int& cancel, tk::UnloadMode) { cancel = refuseToClose ? 1 : 0; };
  }
  tk::Label Count{*this, "Count"};
  // Starts disabled at 30 ms; a test has to enable it before anything counts.
  tk::Timer Tick{*this, "Tick", 30, false};
  int ticks = 0;
  bool refuseToClose = false;
};

// Members are built in the order in which they depend on each other: services need the folder, the
// app needs services and clock, the form needs the app.
struct ProbeWindow : ::testing::Test {
  QTemporaryDir folder;
  TestServices services{folder.path()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  Probe form{app};
  std::unique_ptr<tk::qt::FrontEnd> front;
  int lastFormGone = 0;

  void SetUp() override {
    front = std::make_unique<tk::qt::FrontEnd>(app, services, clock);
    front->onLastFormUnloaded = [this] { ++lastFormGone; };
    form.show();
    // The form was shown directly on the model and not through deliver(), so the front end is
    // synchronised by hand.
    front->sync();
    settle();
  }
  void TearDown() override {
    // The front end goes first, while the form, the app and the clock it was given still exist.
    // Settling then lets leftover events run before those are destroyed.
    front.reset();
    settle();
  }
  tk::qt::FormWindow* window() { return front->window(form); }
  // Reads the caption from the painted layer and not from the model, so a change that was never
  // passed on shows up. The probe's label is its one painted control. A window must exist.
  QString shownCount() {
    const auto& painted = window()->canvas().host().layer().controls();
    return painted.empty() ? QString() : painted.front().caption;
  }
};

TEST_F(ProbeWindow, EachTickRunsOnAPreciseTimerAndIsShownAtOnce) {
  EXPECT_FALSE(clock.counting(form.Tick));
  front->deliver([&] { form.Tick.setEnabled(true); });
  EXPECT_TRUE(clock.counting(form.Tick));
  EXPECT_EQ(clock.interval(form.Tick), 30);
  // Nothing but the timer runs: the caption on screen follows each tick by itself.
  ASSERT_TRUE(waitFor([&] { return form.ticks >= 1; }));
  // Read without settling first: the tick itself must have updated the painted caption.
  EXPECT_EQ(shownCount(), QString::number(form.ticks));
  ASSERT_TRUE(waitFor([&] { return form.ticks == 3; }));
  EXPECT_EQ(shownCount(), "3");
  EXPECT_FALSE(clock.counting(form.Tick)) << "the timer switched itself off on its third tick";
  // Gives a stray fourth tick the chance to arrive before the count is checked again.
  settle();
  EXPECT_EQ(form.ticks, 3);
}

TEST_F(ProbeWindow, TimersFollowTheirModel) {
  // The steps build on each other, so their order matters. The interval is the one the clock
  // holds: 700 set while the timer is off leaves the clock at 500, and it appears when the timer
  // is enabled again. Unloading the form stops a timer that is still enabled.
  const struct {
    const char* step;
    std::function<void(Probe&)> apply;
    bool counting;
    int interval;
  } steps[] = {
      {"enabled", [](Probe& f) { f.Tick.setEnabled(true); }, true, 30},
      {"interval changed while running", [](Probe& f) { f.Tick.setInterval(500); }, true, 500},
      {"disabled", [](Probe& f) { f.Tick.setEnabled(false); }, false, 500},
      {"interval changed while off", [](Probe& f) { f.Tick.setInterval(700); }, false, 500},
      {"enabled again", [](Probe& f) { f.Tick.setEnabled(true); }, true, 700},
      {"form unloaded", [](Probe& f) { f.unload(); }, false, 700},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    front->deliver([&] { s.apply(form); });
    EXPECT_EQ(clock.counting(form.Tick), s.counting);
    EXPECT_EQ(clock.interval(form.Tick), s.interval);
  }
}

// A timer made at run time, counting at once.
void startTimer(std::optional<tk::Timer>& slot, tk::Form& form, int interval, std::function<void()> event) {
  // emplace destroys a timer already in the slot before building the new one.
  slot.emplace(form, "Extra", interval, true);
  slot->TimerEvent = std::move(event);
  // The form was loaded before this timer existed, so the timer is told so here. The handler is
  // set first and is in place for the first tick.
  slot->formLoaded(true);
}

TEST_F(ProbeWindow, ATickQueuedForADestroyedTimerNeverReachesTheOneNowInItsPlace) {
  std::optional<tk::Timer> slot;
  startTimer(slot, form, 20, [] {});
  const tk::Timer* address = &*slot;
  int newcomerTicks = 0;
  // The tick falls due while an event is busy, so it waits behind it; meanwhile the timer goes
  // and another one is made at the same address.
  front->deliver([&] {
    // 100 ms of event processing against an interval of 20 ms makes the old timer fall due while
    // the delivered event is still running.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    slot.reset();
    // At 100 seconds the new timer cannot tick by itself during the test, so a count above 0 could
    // come only from a tick meant for the old one.
    startTimer(slot, form, 100000, [&] { ++newcomerTicks; });
  });
  // The test proves something only if the new timer really took over the old address.
  ASSERT_EQ(&*slot, address);
  settle();
  EXPECT_EQ(newcomerTicks, 0);
  EXPECT_EQ(clock.interval(*slot), 100000);
}

TEST_F(ProbeWindow, ATimerMayBeDestroyedInsideItsOwnTick) {
  std::optional<tk::Timer> slot;
  int ticks = 0;
  // The handler destroys the timer that is calling it. The reset is its last statement, so nothing
  // captured is used afterwards.
  startTimer(slot, form, 20, [&] {
    ++ticks;
    slot.reset();
  });
  ASSERT_TRUE(waitFor([&] { return !slot; }));
  settle();
  // The wait ends on the first tick; settling then shows that no second one was queued.
  EXPECT_EQ(ticks, 1);
}

TEST_F(ProbeWindow, AWindowGoesOnlyWhenItsFormAgreesToUnload) {
  // The refusal has to come first: the second case unloads the form, and nothing would be left to
  // close.
  const struct {
    bool refuse;
    bool windowStays;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refuse);
    form.refuseToClose = c.refuse;
    ASSERT_NE(window(), nullptr);
    window()->close();
    settle();
    EXPECT_EQ(form.loaded(), c.windowStays);
    EXPECT_EQ(window() != nullptr, c.windowStays);
    if (window()) {
      EXPECT_TRUE(window()->isVisible());
    }
    EXPECT_EQ(lastFormGone, c.windowStays ? 0 : 1);
  }
}

TEST_F(ProbeWindow, AFormLoadedAgainGetsANewWindowAndKeepsItsCaption) {
  front->deliver([&] { form.unload(); });
  settle();
  EXPECT_EQ(window(), nullptr);
  front->deliver([&] {
    // Changed while the form has no window, so the new window has to take its title from the
    // model.
    form.Caption = "Снова";
    form.show();
  });
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(window()->windowTitle(), QString::fromUtf8("Снова"));
}

TEST(Services, TheScreenIsMeasuredInLogicalTwips) {
  tk::qt::QtServices services;
  // 1440 twips to the inch divided by 96 dots gives 15.
  EXPECT_FLOAT_EQ(services.twipsPerPixelX(), 15.0f);  // 96 logical dots per inch
  EXPECT_FLOAT_EQ(services.twipsPerPixelY(), 15.0f);
  EXPECT_FLOAT_EQ(services.screenWidth(), 800 * 15.0f);
  EXPECT_FLOAT_EQ(services.screenHeight(), 800 * 15.0f);
  const tk::ProgramInfo info = services.program();
  EXPECT_EQ(info.fileName, "zorkun_qt_tests");
  EXPECT_TRUE(QDir(QString::fromStdString(info.folder)).exists("zorkun_qt_tests"));
  EXPECT_EQ(info.title, "Зоркун 50");
  EXPECT_EQ(std::tie(info.major, info.minor, info.revision), std::make_tuple(2, 3, 0));
}

TEST(Services, PerUserSettingsGoToTheXdgConfigFolder) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  // qgetenv returns an empty array both for an unset and for an empty variable, so whether it was
  // set is remembered separately for the restore at the end.
  const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const std::string home = QDir::homePath().toStdString();
  const struct {
    const char* value;  // null: unset
    std::string expected;
  } cases[] = {
      {"/srv/players/config", "/srv/players/config/zorkun50"},
      {nullptr, home + "/.config/zorkun50"},
      {"", home + "/.config/zorkun50"},
      {"relative/path", home + "/.config/zorkun50"},  // not absolute: ignored, as the standard says
  };
  // Created once, before the variable changes, so the folder has to be worked out on each call and
  // not when the object is built.
  tk::qt::QtServices services;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      qputenv("XDG_CONFIG_HOME", c.value);
    else
      qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(services.userConfigFolder(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // value set here.
  if (wasSet)
    qputenv("XDG_CONFIG_HOME", saved);
  else
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Services, TheTimeOfDayIsWithinADay) {
  tk::qt::QtServices services;
  const double t = services.timeOfDay();
  // Seconds since midnight, with 86400 itself excluded.
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
}

TEST(Services, WithoutTheSoundModuleThereIsNoWaveOutputAndACueIsSilent) {
  QTemporaryDir folder;
  // The folder is new and empty, so there is no module at this path.
  tk::qt::SoundOutput output((folder.path() + "/zorkun50-sound.so").toStdString());
  output.play((folder.path() + "/1.WAV").toStdString());  // before the start: dropped
  EXPECT_EQ(output.outputs(tk::qt::SoundOutput::Clock::now() + std::chrono::seconds(20)), 0)
      << "no module is no device, not a server slow to answer";
  output.play((folder.path() + "/1.WAV").toStdString());
}

}  // namespace
