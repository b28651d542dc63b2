// The front end brings up only the controls the model marked changed: every property that shows
// must still reach its widget or the painted layer at the next sync, and after any run of game
// events the screen holds what a fresh look at the whole model would give.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "app/form1.h"
#include "tests/qt/qt_harness.h"
#include "toolkit/controls.h"
#include "toolkit/qt/control_host.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/painting.h"

namespace {

using namespace zorkun_test;

// Places are in twips, counted from the container's top left. The pixel values expected below work
// out at 15 twips a pixel: a Left of 600 shows at 40.
void place(tk::Control& c, float left, float top, float width, float height) {
  c.Left = left, c.Top = top, c.Width = width, c.Height = height;
}

// One control of every kind, and a frame holding a label and a button.
struct Panel : tk::Form {
  // The controls are built by their in-class initialisers before this body runs, so it can already
  // set them. Each starts at values that differ from those its cases set later.
  explicit Panel(tk::App& app) : tk::Form(app, "Panel") {
    setWidth(7500);
    setHeight(6000);
    place(Note, 150, 150, 1500, 300);
    Note.Caption = "Метка";
    place(Pic, 1800, 150, 480, 480);
    Pic.Picture = tk::Picture{"target-1.svg"};
    Rule.X1 = 150, Rule.Y1 = 900, Rule.X2 = 1500, Rule.Y2 = 900;
    place(Button, 150, 1200, 1200, 400);
    Button.Caption = "Кнопка";
    place(Box, 1500, 1200, 1500, 300);
    Box.setText("текст");
    place(Group, 150, 2000, 4500, 3000);
    Group.Caption = "Рамка";
    // Inner and InnerButton are placed from the corner of Group, not of the form: a Top of 1500
    // for Inner is 100 pixels down in the frame's own layer.
    place(Inner, 150, 300, 1200, 300);
    Inner.Caption = "внутри";
    place(InnerButton, 150, 900, 1200, 400);
    InnerButton.Caption = "Ещё";
  }
  tk::Label Note{*this, "Note"};
  tk::Image Pic{*this, "Pic"};
  tk::Line Rule{*this, "Rule"};
  tk::CommandButton Button{*this, "Button"};
  tk::TextBox Box{*this, "Box"};
  tk::Frame Group{*this, "Group"};
  // Group has to be declared above its two children, because members are built in declaration
  // order and these take it as their container.
  tk::Label Inner{Group, "Inner"};
  tk::CommandButton InnerButton{Group, "InnerButton"};
};

// Members are built from top to bottom: services needs the folder's path, and app needs services
// and clock. Those stay for the whole test, while form and front are held by pointer so that SetUp
// and TearDown can remake them between cases.
struct Shown : ::testing::Test {
  QTemporaryDir folder;
  TestServices services{folder.path()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Panel> form;
  std::unique_ptr<tk::qt::FrontEnd> front;

  void SetUp() override {
    form = std::make_unique<Panel>(app);
    front = std::make_unique<tk::qt::FrontEnd>(app, services, clock);
    // An empty handler, so that unloading the panel, the only form here, sets off nothing more in
    // the test process.
    front->onLastFormUnloaded = [] {};
    form->show();
    // The window is looked up only after a sync has brought the shown form up and settle has run
    // the events that this queued.
    front->sync();
    settle();
    ASSERT_NE(front->window(*form), nullptr);
  }
  void TearDown() override {
    // The front end goes before the form whose window it holds. The closing settle runs deferred
    // deletions, so no old widget lingers into the next case.
    front.reset();
    form.reset();
    settle();
  }

  // Holds only between SetUp and TearDown. SetUp asserts that the window exists, so the pointer is
  // not checked again here.
  tk::qt::FormWindow& window() { return *front->window(*form); }
  template <class W>
  W* widget(const tk::Control& c) {
    // Gives null when the control has no widget or one of another class, so a cast that succeeds
    // also shows that the control got the expected kind of widget.
    return dynamic_cast<W*>(window().widgetOf(&c));
  }
  // What the layer that paints `c` holds for it, or null when it paints nothing for it.
  const tk::qt::PaintedControl* painted(const tk::Control& c) {
    // The form's own windowless controls are painted by the canvas layer; those inside Group are
    // painted by a layer that belongs to the frame's widget. The result points into that layer's
    // list, so look it up afresh after every sync.
    const tk::qt::WindowlessLayer* layer = &window().canvas().host().layer();
    if (&c.container() == &form->Group) layer = &widget<tk::qt::FrameBox>(form->Group)->host().layer();
    for (const auto& p : layer->controls())
      if (p.id == &c) return &p;
    return nullptr;
  }
};

// Differs from the default in both size and weight, so a case may check whichever is handy: the
// label compares the whole font, the button only bold, the box only the 14 points.
tk::Font boldLarge() {
  tk::Font f;
  f.size = 14;
  f.bold = true;
  return f;
}

// Each case pairs one change to the model with a test of what the widget or layer then holds. A
// property added to a control needs a case here, or a change that never marks the control would go
// unnoticed.
TEST_F(Shown, EveryPropertyThatShowsReachesTheScreenAtTheNextSync) {
  const QColor red(255, 0, 0), green(0, 255, 0);
  const struct {
    const char* what;
    std::function<void(Panel&)> change;
    std::function<bool(Shown&)> shows;
  } cases[] = {
      // Windowless controls: what the layer paints.
      {"label left", [](Panel& f) { f.Note.Left = 600; },
       [](Shown& t) { return t.painted(t.form->Note)->rect.left() == 40; }},
      {"label width", [](Panel& f) { f.Note.Width = 900; },
       [](Shown& t) { return t.painted(t.form->Note)->rect.width() == 60; }},
      {"label caption", [](Panel& f) { f.Note.Caption = "Другая"; },
       [](Shown& t) { return t.painted(t.form->Note)->caption == QStringLiteral("Другая"); }},
      {"label alignment", [](Panel& f) { f.Note.Alignment = tk::Alignment::Right; },
       [](Shown& t) { return t.painted(t.form->Note)->alignment == tk::Alignment::Right; }},
      {"label fore colour", [](Panel& f) { f.Note.ForeColor = tk::Colour::rgb(255, 0, 0); },
       [red](Shown& t) { return t.painted(t.form->Note)->fore == red; }},
      {"label back colour", [](Panel& f) { f.Note.BackColor = tk::Colour::rgb(0, 255, 0); },
       [green](Shown& t) { return t.painted(t.form->Note)->back == green; }},
      {"label see-through", [](Panel& f) { f.Note.BackStyle = tk::BackStyle::Transparent; },
       [](Shown& t) { return !t.painted(t.form->Note)->opaque; }},
      {"label border", [](Panel& f) { f.Note.BorderStyle = tk::BorderStyle::FixedSingle; },
       [](Shown& t) { return t.painted(t.form->Note)->border; }},
      {"label font", [](Panel& f) { f.Note.Font = boldLarge(); },
       [](Shown& t) { return t.painted(t.form->Note)->font == boldLarge(); }},
      {"label hidden", [](Panel& f) { f.Note.Visible = false; },
       [](Shown& t) { return t.painted(t.form->Note) == nullptr; }},
      {"picture top", [](Panel& f) { f.Pic.Top = 1500; },
       [](Shown& t) { return t.painted(t.form->Pic)->rect.top() == 100; }},
      {"picture height", [](Panel& f) { f.Pic.Height = 240; },
       [](Shown& t) { return t.painted(t.form->Pic)->rect.height() == 16; }},
      {"picture source", [](Panel& f) { f.Pic.Picture = tk::Picture{"target-4.svg"}; },
       [](Shown& t) { return t.painted(t.form->Pic)->picture == QStringLiteral("target-4.svg"); }},
      {"picture stretch", [](Panel& f) { f.Pic.Stretch = true; },
       [](Shown& t) { return t.painted(t.form->Pic)->stretch; }},
      {"picture taken away", [](Panel& f) { f.Pic.Picture = tk::Picture{}; },
       [](Shown& t) { return t.painted(t.form->Pic) == nullptr; }},
      {"label brought to the front", [](Panel& f) { f.Note.bringToFront(); },
       [](Shown& t) { return t.window().canvas().host().layer().controls().back().id == &t.form->Note; }},
      {"line end", [](Panel& f) { f.Rule.X2 = 3000; },
       [](Shown& t) { return t.painted(t.form->Rule)->line.x2() == 200; }},
      {"line start", [](Panel& f) { f.Rule.Y1 = 1200; },
       [](Shown& t) { return t.painted(t.form->Rule)->line.y1() == 80; }},
      {"line width", [](Panel& f) { f.Rule.BorderWidth = 3; },
       [](Shown& t) { return t.painted(t.form->Rule)->lineWidth == 3; }},
      {"line colour", [](Panel& f) { f.Rule.BorderColor = tk::Colour::rgb(255, 0, 0); },
       [red](Shown& t) { return t.painted(t.form->Rule)->fore == red; }},
      {"label in a frame", [](Panel& f) { f.Inner.Caption = "снова"; },
       [](Shown& t) { return t.painted(t.form->Inner)->caption == QStringLiteral("снова"); }},
      {"label in a frame moved", [](Panel& f) { f.Inner.Top = 1500; },
       [](Shown& t) { return t.painted(t.form->Inner)->rect.top() == 100; }},
      // Windowed controls: their widgets.
      {"button caption", [](Panel& f) { f.Button.Caption = "Другая"; },
       [](Shown& t) { return t.widget<QPushButton>(t.form->Button)->text() == QStringLiteral("Другая"); }},
      {"button font", [](Panel& f) { f.Button.Font = boldLarge(); },
       [](Shown& t) { return t.widget<QPushButton>(t.form->Button)->font().bold(); }},
      {"button default", [](Panel& f) { f.InnerButton.Default = true; },
       [](Shown& t) { return t.widget<QPushButton>(t.form->InnerButton)->isDefault(); }},
      {"button place", [](Panel& f) { f.Button.Left = 3000; },
       [](Shown& t) { return t.widget<QPushButton>(t.form->Button)->x() == 200; }},
      {"button size", [](Panel& f) { f.Button.Height = 600; },
       [](Shown& t) { return t.widget<QPushButton>(t.form->Button)->height() == 40; }},
      {"button disabled", [](Panel& f) { f.Button.Enabled = false; },
       [](Shown& t) { return !t.widget<QPushButton>(t.form->Button)->isEnabled(); }},
      {"button hidden", [](Panel& f) { f.Button.Visible = false; },
       [](Shown& t) { return !t.widget<QPushButton>(t.form->Button)->isVisibleTo(&t.window()); }},
      {"box text", [](Panel& f) { f.Box.setText("иной"); },
       [](Shown& t) { return t.widget<QLineEdit>(t.form->Box)->text() == QStringLiteral("иной"); }},
      {"box locked", [](Panel& f) { f.Box.Locked = true; },
       [](Shown& t) { return t.widget<QLineEdit>(t.form->Box)->isReadOnly(); }},
      {"box border", [](Panel& f) { f.Box.BorderStyle = tk::BorderStyle::None; },
       [](Shown& t) { return !t.widget<QLineEdit>(t.form->Box)->hasFrame(); }},
      {"box font", [](Panel& f) { f.Box.Font = boldLarge(); },
       [](Shown& t) { return t.widget<QLineEdit>(t.form->Box)->font().pointSizeF() == 14; }},
      {"box colours",
       [](Panel& f) {
         // Both colours change in one event, and both must arrive. A text box takes them in the
         // palette's Base and Text roles.
         f.Box.BackColor = tk::Colour::rgb(255, 0, 0);
         f.Box.ForeColor = tk::Colour::rgb(0, 255, 0);
       },
       [red, green](Shown& t) {
         const QPalette& p = t.widget<QLineEdit>(t.form->Box)->palette();
         return p.color(QPalette::Base) == red && p.color(QPalette::Text) == green;
       }},
      {"frame caption", [](Panel& f) { f.Group.Caption = "Иная"; },
       [](Shown& t) { return t.widget<QGroupBox>(t.form->Group)->title() == QStringLiteral("Иная"); }},
      {"frame font", [](Panel& f) { f.Group.Font = boldLarge(); },
       [](Shown& t) { return t.widget<QGroupBox>(t.form->Group)->font().bold(); }},
      {"frame colours",
       [](Panel& f) {
         f.Group.BackColor = tk::Colour::rgb(255, 0, 0);
         f.Group.ForeColor = tk::Colour::rgb(0, 255, 0);
       },
       [red, green](Shown& t) {
         // A frame uses the Window and WindowText roles, unlike the text box with Base and Text.
         const QPalette& p = t.widget<QGroupBox>(t.form->Group)->palette();
         return p.color(QPalette::Window) == red && p.color(QPalette::WindowText) == green;
       }},
      {"frame place", [](Panel& f) { f.Group.Top = 2400; },
       [](Shown& t) { return t.widget<QGroupBox>(t.form->Group)->y() == 160; }},
      {"button in a frame", [](Panel& f) { f.InnerButton.Caption = "Ещё раз"; },
       [](Shown& t) { return t.widget<QPushButton>(t.form->InnerButton)->text() == QStringLiteral("Ещё раз"); }},
      {"button in a frame disabled", [](Panel& f) { f.InnerButton.Enabled = false; },
       [](Shown& t) { return !t.widget<QPushButton>(t.form->InnerButton)->isEnabled(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a new panel, so that neither its values nor its change marks carry
    // over from the case before. TearDown comes first because the fixture has already run SetUp
    // once; the last panel is left for the fixture's own TearDown.
    TearDown();
    SetUp();
    // Without this check a case whose starting value already matched would pass even if the change
    // never reached the screen.
    ASSERT_FALSE(c.shows(*this)) << "already shown before the change";
    // No sync is called here: the change has to be on the screen by the time deliver returns, as
    // after a real event.
    front->deliver([&] { c.change(*form); });
    EXPECT_TRUE(c.shows(*this));
  }
}

// A control hidden from the start gets its widget when it first shows, at its current values.
TEST_F(Shown, AControlShownLateComesUpWithWhatChangedWhileItWasHidden) {
  // The panel is already up from SetUp, so this event hides controls that were showing. Inner and
  // InnerButton disappear with Group while their own Visible stays true.
  front->deliver([&] {
    form->Group.Visible = false;
    form->Button.Visible = false;
  });
  // A separate event, so that a sync passes while the controls are hidden. If that sync dropped
  // the change marks without applying the values, the old captions would come back later.
  front->deliver([&] {
    form->InnerButton.Caption = "Позже";
    form->Inner.Caption = "позже";
    form->Button.Caption = "Потом";
  });
  // Only Visible changes in this event, so the new captions must come from the values the model
  // already holds.
  front->deliver([&] {
    form->Group.Visible = true;
    form->Button.Visible = true;
  });
  EXPECT_EQ(widget<QPushButton>(form->InnerButton)->text(), QStringLiteral("Позже"));
  EXPECT_EQ(painted(form->Inner)->caption, QStringLiteral("позже"));
  EXPECT_EQ(widget<QPushButton>(form->Button)->text(), QStringLiteral("Потом"));
  // isVisibleTo asks whether the button shows within its window, whatever the state of the window
  // itself.
  EXPECT_TRUE(widget<QPushButton>(form->Button)->isVisibleTo(&window()));
}

// Whatever the game does, the layers hold what a fresh look at every control gives.
TEST(ShownGame, AfterEveryEventTheLayersMatchAFreshLookAtTheModel) {
  QTemporaryDir folder;
  TestServices services{folder.path()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  Form1 form(app);
  // Declared after the form, so it is destroyed before it, the same order that TearDown keeps
  // above.
  tk::qt::FrontEnd front(app, services, clock);
  front.onLastFormUnloaded = [] {};
  form.load();
  form.show();
  front.sync();
  settle();
  tk::qt::FormWindow& window = *front.window(form);
  const float tpp = window.twipsPerPixel();

  // Builds a layer from nothing and compares it with the one kept up by partial syncs, entry by
  // entry, so a wrong stacking order fails too. The sizes are asserted first because the loop
  // indexes both lists.
  auto expectFresh = [&](const tk::Container& container, const tk::qt::ControlHost& host, const QPalette& palette) {
    tk::qt::WindowlessLayer fresh;
    // The scale and palette must be those of the live host, or rectangles and default colours
    // would differ for no fault of the sync.
    fresh.sync(container, tpp, palette);
    ASSERT_EQ(host.layer().controls().size(), fresh.controls().size());
    for (std::size_t i = 0; i < fresh.controls().size(); ++i)
      EXPECT_TRUE(host.layer().controls()[i] == fresh.controls()[i]) << "control " << i;
  };
  auto expectAllFresh = [&] {
    expectFresh(form, window.canvas().host(), window.canvas().palette());
    // A frame without a widget is passed over. For the others the frame's own layer is compared,
    // then its visibility and title, which live in the widget and not in a layer.
    for (const tk::Frame* frame : {&form.Frame1, &form.Frame2})
      if (auto* box = dynamic_cast<tk::qt::FrameBox*>(window.widgetOf(frame))) {
        expectFresh(*frame, box->host(), box->palette());
        EXPECT_EQ(box->isVisibleTo(&window), bool(frame->Visible));
        EXPECT_EQ(box->title(), QString::fromStdString(frame->Caption));
      }
    for (int i = 0; i < 3; ++i) {
      const tk::CommandButton& c = form.Command2(i);
      if (auto* b = dynamic_cast<QPushButton*>(window.widgetOf(&c))) {
        // The expected place goes through the same twips-to-pixels rounding as the front end, so
        // the comparison is exact.
        EXPECT_EQ(b->geometry(), tk::qt::pixelRect(c.Left, c.Top, c.Width, c.Height, tpp));
      }
    }
  };

  // A fixed seed, with plain remainders in place of library distributions, gives the same draws on
  // every run, so a failing step can be reached again.
  std::mt19937 random(20261222);
  int games = 0, mostTargets = 0, mostHoles = 0;
  front.deliver([&] { form.mnuGameTypeShoot_Click(); });
  front.deliver([&] { form.mnuGameStart_Click(); });
  // Stops at the first mismatch, since later steps would mostly repeat it.
  for (int step = 0; step < 1500 && !::testing::Test::HasFailure(); ++step) {
    const int pick = static_cast<int>(random() % 100);
    front.deliver([&] {
      // Out of 100 draws, about 60 move the targets, 15 run Timer2, 18 press the left button, 4
      // run Timer3 and 3 run Timer4. A pick of 80, for example, is a press.
      if (pick < 60) {
        form.MoveTargets();
      } else if (pick < 75) {
        form.Timer2_Timer();
      } else if (pick < 93) {
        const float x = static_cast<float>(random() % 7000), y = static_cast<float>(random() % 5000);
        form.press(tk::LeftButton, 0, x, y);
      } else if (pick < 97) {
        form.Timer3_Timer();
      } else {
        form.Timer4_Timer();
      }
      // One element of each array is left out of the count, so ten targets means that Image1 holds
      // eleven. The peaks are taken before a restart can change the arrays.
      mostTargets = std::max(mostTargets, form.Image1.count() - 1);
      mostHoles = std::max(mostHoles, form.Image4.count() - 1);
      // A finished game is counted and the next one started within the same event, so the sync
      // must also cope with an end and a fresh start at once.
      if (form.State.GameOn != True) {
        ++games;
        form.mnuGameStart_Click();
      }
    });
    expectAllFresh();
  }
  // The run went through whole games with targets and holes on the screen.
  EXPECT_GE(games, 3);
  // Guards the test itself: a run that seldom had anything on the screen would match a fresh look
  // without proving much.
  EXPECT_EQ(mostTargets, 10);
  EXPECT_GT(mostHoles, 5);
}

}  // namespace
