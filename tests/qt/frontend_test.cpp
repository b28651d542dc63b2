// The main window through the Qt front end on the offscreen platform: where its controls stand
// and paint, and how presses, keys, edits, menus and window changes reach the game.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form7.h"
#include "tests/qt/qt_harness.h"
#include "toolkit/qt/control_host.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/painting.h"

namespace {

using namespace zorkun_test;

// Popup menus are top-level widgets of their own and not children found through the window.
// Returns the first visible one, or null.
QMenu* openMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
  return nullptr;
}

// Closes one menu after another, so an open submenu goes too. The loop ends because a closed menu
// is no longer visible.
void closeMenus() {
  while (QMenu* menu = openMenu()) menu->close();
  settle();
}

// Strict enough to pass over the paler pixels at the edges of letters. A pixel that passes is too
// blue to count as dark below, so the two tests do not overlap.
bool isBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; }
bool isDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// The bounding box of the pixels of `image` inside `within` that pass `test`.
QRect boundsOf(const QImage& image, const QRect& within, bool (*test)(QRgb)) {
  // Starts as a null rectangle and grows by one pixel at a time. It stays empty when nothing
  // passes, which callers check before using its edges. The search area must lie inside the image.
  QRect box;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (test(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// The complete game form behind the real front end, with its files in a temporary folder. The form
// and the front end are held by pointer, so that TearDown can destroy them in a chosen order.
struct MainWindow : ::testing::Test {
  QTemporaryDir folder;
  TestServices services{folder.path()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Form1> form;
  std::unique_ptr<tk::qt::FrontEnd> front;
  int lastFormGone = 0;

  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    form = std::make_unique<Form1>(app);
    front = std::make_unique<tk::qt::FrontEnd>(app, services, clock);
    front->onLastFormUnloaded = [this] { ++lastFormGone; };
    form->load();
    form->show();
    front->sync();
    settle();
    ASSERT_NE(front->window(*form), nullptr);
  }

  void TearDown() override {
    // Menus and the front end go before the form they refer to, and the last settle runs while the
    // app and the clock still exist.
    closeMenus();
    front.reset();
    form.reset();
    settle();
  }

  // Dereferences the window directly, so it may be used only while the form is loaded. Tests that
  // unload the form ask the front end instead.
  tk::qt::FormWindow& window() { return *front->window(*form); }
  QWidget& canvas() { return window().canvas(); }
  // The cast gives null both when the control has no widget yet and when the widget is of another
  // class, so tests check the result before using it.
  template <class W = QWidget>
  W* widget(const tk::Control& c) {
    return dynamic_cast<W*>(window().widgetOf(&c));
  }
  // Changes the model the way a real event would: deliver() carries the change over to the
  // widgets, and settling lets the follow-up events finish.
  void run(const std::function<void()>& event) {
    front->deliver(event);
    settle();
  }
  void startGame() {
    run([&] { form->mnuGameStart.click(); });
  }
  // grab() paints at once, without the event loop. The fixed format lets two shots be compared
  // pixel by pixel.
  QImage shot() { return canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(MainWindow, AppearsTitledWithItsIconAndTheClientAreaTheModelLaysOut) {
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().windowTitle(), QString::fromUtf8("Зоркун 50 секунд"));
  EXPECT_FALSE(window().windowIcon().isNull());
  EXPECT_FLOAT_EQ(services.twipsPerPixelX(), 15.0f);
  EXPECT_EQ(canvas().geometry(), window().rect());
  // The offscreen platform's frame is 2 pixels all round; the model counts it in the outer size,
  // and the first start's 8000 x 6000 twips stay the outer size once the frame has appeared.
  EXPECT_EQ(window().frameGeometry().size(), QSize(533, 400));
  EXPECT_FLOAT_EQ(form->ScaleWidth(), canvas().width() * 15.0f);
  EXPECT_FLOAT_EQ(form->ScaleHeight(), canvas().height() * 15.0f);
  EXPECT_FLOAT_EQ(form->Width(), window().frameGeometry().width() * 15.0f);
  // Two pixels of frame at 15 twips each.
  EXPECT_FLOAT_EQ(form->frameInsets().left, 30.0f);
}

TEST_F(MainWindow, WindowedControlsStandAtTheirTwipPlaces) {
  // A hidden panel has no widgets yet; both come up here to be measured.
  EXPECT_EQ(widget(form->Frame1), nullptr);
  run([&] {
    form->Frame1.Visible = true;
    form->Frame2.Visible = true;
  });
  // Twips divided by 15. The positions are relative to the parent widget, so the buttons and text
  // boxes count from their panel's corner and Command1 from the canvas.
  const struct {
    const tk::Control* control;
    QRect pixels;  // within its container
  } cases[] = {
      {&form->Command2(0), {12, 16, 161, 25}}, {&form->Command2(1), {12, 44, 161, 25}},
      {&form->Command2(2), {12, 72, 161, 25}}, {&form->Command3, {76, 228, 109, 25}},
      {&form->Text1(1), {40, 20, 141, 19}},    {&form->Text1(10), {40, 200, 141, 19}},
      {&form->Command1, {-68, 8, 45, 25}},  // out of sight on the left, where Esc still reaches it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->Name + "(" + std::to_string(c.control->Index) + ")");
    QWidget* w = widget(*c.control);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), c.pixels);
  }
  // The two panels are centred on the client area, at their design size.
  for (const tk::Frame* frame : {&form->Frame1, &form->Frame2}) {
    SCOPED_TRACE(frame->Name);
    QWidget* box = widget(*frame);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), frame == &form->Frame1 ? QSize(185, 109) : QSize(261, 261));
    // One pixel of tolerance, since an odd size cannot be centred exactly in an even one.
    EXPECT_LE(std::abs(box->geometry().center().x() - canvas().rect().center().x()), 1);
    EXPECT_LE(std::abs(box->geometry().center().y() - canvas().rect().center().y()), 1);
    EXPECT_TRUE(box->isVisible());
  }
  // Hiding a panel that has been shown keeps its widget and makes it invisible, unlike a panel
  // never shown, which has none.
  run([&] { form->Frame1.Visible = false; });
  EXPECT_FALSE(widget(form->Frame1)->isVisible());
  EXPECT_EQ(widget<QPushButton>(form->Command2(0))->text(), QString::fromUtf8("Продолжить текущую игру"));
  EXPECT_EQ(widget<QGroupBox>(form->Frame1)->title(), QString::fromUtf8("Пауза "));
}

TEST_F(MainWindow, PaintsTheInvitationAndTheScorePanelWhereTheLayoutPutsThem) {
  const QImage image = shot();
  const int w = image.width(), h = image.height();
  // The rating row is blue, the bottom row of the panel: 255 twips high from 60 twips in.
  const QRect blue = boundsOf(image, image.rect(), isBlue);
  ASSERT_FALSE(blue.isEmpty());
  // 255 twips are 17 pixels, so the row starts no higher than 17 pixels above the bottom edge; 60
  // twips make the left margin of 4.
  EXPECT_GE(blue.top(), h - 17);
  EXPECT_LE(blue.bottom(), h - 1);
  EXPECT_GE(blue.left(), 4);
  EXPECT_LT(blue.right(), 89);
  // The invitation, in two lines, is centred across and starts an eighth of the free height down.
  const QRect text = boundsOf(image, QRect(0, 0, w, h / 2), isDark);
  ASSERT_FALSE(text.isEmpty());
  // The label is 675 twips high, or 45 pixels. At a client height of 396 this gives (5940 - 675) /
  // 8 / 15 = 43.9, rounded to 44, and the text must end by row 89.
  const int labelTop = qRound((h * 15.0 - 675) / 8 / 15);
  EXPECT_LE(std::abs(text.center().x() - w / 2), 3);
  EXPECT_GE(text.top(), labelTop);
  EXPECT_LE(text.bottom(), labelTop + 45);
  EXPECT_GT(text.height(), 20) << "the caption wraps onto a second line";
}

TEST_F(MainWindow, APressLeavesItsHoleOnTheVeryNextFrame) {
  startGame();
  const QPoint at(200, 150);
  // The hole is 32 x 32 and starts 16 pixels up and left of the press, so here it covers columns
  // 184 to 215 and rows 134 to 165.
  const QRect hole(at - QPoint(16, 16), QSize(32, 32));
  const QImage before = shot();
  mouse(&canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton);
  // No event loop in between: what the press changed is already on the surface.
  const QImage after = shot();
  ASSERT_EQ(form->State.ShotCount, 1);
  int changedInside = 0;
  for (int y = hole.top(); y <= hole.bottom(); ++y)
    for (int x = hole.left(); x <= hole.right(); ++x) changedInside += before.pixel(x, y) != after.pixel(x, y);
  // Only part of the 1024 pixels has to change, as the hole's picture is partly transparent.
  EXPECT_GT(changedInside, 40);
  // Elsewhere only the counters in the score panel's value column change.
  const QRect values(60, after.height() - 85, 29, 85);
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (!hole.contains(x, y) && !values.contains(x, y)) {
        // A fatal check, so the first stray pixel ends the test instead of being followed by
        // thousands of reports.
        ASSERT_EQ(before.pixel(x, y), after.pixel(x, y)) << x << "," << y;
      }
}

// Also run at 1.25, 1.5, 1.75 and 2 times the scale (tests/CMakeLists.txt).
TEST_F(MainWindow, OnDrawnPixelsATargetIsHitOnItsLastPixelAndMissedOneOutside) {
  startGame();
  run([&] {
    // With the timers off nothing moves or appears between measuring the target and pressing on
    // it.
    for (tk::Timer* t : {&form->Timer1, &form->Timer2, &form->Timer3, &form->Timer4}) t->setEnabled(false);
    form->Timer2_Timer();  // a target, standing still on a clock that has stopped
  });
  // Read after the call above, so that it names the slot the new target was put into.
  const int slot = form->State.SpawnSlot;
  tk::Image& target = form->Image1(slot);
  // An opaque label under the target, on the same twips, shows the pixels the target covers.
  tk::Label& under = form->Label5;
  // Most of these twip values fall between pixels, so rounding decides which pixels are covered:
  // 1010 / 15 = 67.33. The last case lies on whole pixels at scale 1, with 2520 / 15 = 168 and 405
  // / 15 = 27.
  const struct {
    float left, top, size;
  } cases[] = {{1000, 1000, 480}, {1010, 995, 470}, {1507, 1493, 490}, {2003, 1511, 473}, {2520, 1245, 405}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " " + std::to_string(c.size));
    run([&] {
      form->State.TargetMove(slot) = 0;
      // Both controls get identical twips, so the label's drawn rectangle stands for the target's.
      for (tk::Control* control : {static_cast<tk::Control*>(&target), static_cast<tk::Control*>(&under)}) {
        control->Left = c.left, control->Top = c.top;
        control->Width = control->Height = c.size;
      }
      under.Caption = "";
      under.BackStyle = tk::BackStyle::Opaque;
      under.BackColor = tk::Colour{255, 0, 255};
      under.Visible = true;
      // Hidden while the label is measured, as its picture would cover the marker colour.
      target.Visible = false;
    });
    const QImage image = canvas().grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // An exact colour match, so a pixel blended with the background is not counted as covered. The
    // rectangle is in device pixels.
    const QRect drawn = boundsOf(image, image.rect(), [](QRgb p) { return p == qRgb(255, 0, 255); });
    ASSERT_FALSE(drawn.isEmpty());
    run([&] { target.Visible = true; });

    // The four corners of the drawn rectangle must hit, and one device pixel beyond each side must
    // miss. This catches a hit area that is shifted or a pixel too large or small.
    const struct {
      const char* where;
      QPoint device;
      bool hit;
    } presses[] = {
        {"first pixel", drawn.topLeft(), true},
        {"last pixel", drawn.bottomRight(), true},
        {"top right", drawn.topRight(), true},
        {"bottom left", drawn.bottomLeft(), true},
        {"left of it", drawn.topLeft() - QPoint(1, 0), false},
        {"above it", drawn.topLeft() - QPoint(0, 1), false},
        {"right of it", drawn.bottomRight() + QPoint(1, 0), false},
        {"below it", drawn.bottomRight() + QPoint(0, 1), false},
    };
    for (const auto& p : presses) {
      SCOPED_TRACE(p.where);
      // As the window system reports a press: the device pixel's corner, in logical pixels.
      const QPointF at(p.device.x() / dpr, p.device.y() / dpr);
      QMouseEvent e(QEvent::MouseButtonPress, at, canvas().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
      // The counters run on through all presses, so each press is judged by the change it makes.
      const int hits = form->State.HitCount, shots = form->State.ShotCount;
      QApplication::sendEvent(&canvas(), &e);
      settle();
      // A miss is a shot too: the shot count rises each time, the hit count only on the target.
      EXPECT_EQ(form->State.ShotCount, shots + 1);
      EXPECT_EQ(form->State.HitCount, hits + (p.hit ? 1 : 0));
      // Undoes the press, so that the next one finds a target not yet hit and no holes.
      run([&] {
        form->State.TargetHit(slot) = False;
        form->ClearHoles();
      });
    }
  }
}

TEST_F(MainWindow, LeftDoubleClickIsTwoShots) {
  startGame();
  const QPoint at(300, 120);
  mouse(&canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton);
  mouse(&canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
  // Qt reports the second press of a fast pair as a double click in place of a press. A canvas
  // that handled presses alone would lose every second fast shot.
  mouse(&canvas(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  mouse(&canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
  settle();
  EXPECT_EQ(form->State.ShotCount, 2);
  // After two shots the array holds three elements, one more than there are holes.
  EXPECT_EQ(form->Image4.count(), 3);
}

TEST_F(MainWindow, RightPressOnTheBackgroundOpensTheGameMenu) {
  click(&canvas(), QPoint(300, 200), Qt::RightButton);
  settle();
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items, checked;
  for (QAction* a : menu->actions()) {
    // Separators become a dash, so the grouping of the menu is compared along with its texts.
    items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    if (a->isChecked()) {
      checked.push_back(a->text().toStdString());
    }
  }
  const std::vector<std::string> expected{
      "Начать игру",           "-",    "50 секунд", "50 выстрелов",   "50 мишеней", "-",    "Таблица лидеров", "-",
      "Поверх остальных окон", "Звук", "-",         "О Программе...", "-",          "Выход"};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(checked, (std::vector<std::string>{"50 секунд", "Поверх остальных окон", "Звук"}));
}

TEST_F(MainWindow, AMenuChoiceRunsOnceTheMenuHasGone) {
  struct Case {
    const char* caption;
    std::function<void(MainWindow&)> check;
  };
  // The choices act on one window in this order and their effects add up; starting the game comes
  // last.
  const Case cases[] = {
      {"50 выстрелов",
       [](MainWindow& t) {
         EXPECT_EQ(t.form->State.GameType, 0);
         EXPECT_TRUE(t.form->mnuGameTypeShoot.Checked);
         EXPECT_FALSE(t.form->mnuGameTypeTime.Checked);
       }},
      {"Поверх остальных окон",
       [](MainWindow& t) {
         EXPECT_FALSE(t.form->MnuGameForvard.Checked);
         // Changing window flags makes Qt hide the window, so the front end has to show it again,
         // and at the same place: see the geometry check after each choice.
         EXPECT_FALSE(t.window().windowFlags() & Qt::WindowStaysOnTopHint);
         EXPECT_TRUE(t.window().isVisible()) << "new window flags must not leave the window hidden";
       }},
      {"Начать игру",
       [](MainWindow& t) {
         EXPECT_EQ(t.form->State.GameOn, True);
         EXPECT_EQ(t.canvas().cursor().shape(), Qt::BitmapCursor);
       }},
  };
  EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint) << "the option starts on";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Taken before the menu opens and compared after the choice, so a window that jumps is
    // noticed.
    const QRect placed = window().geometry();
    click(&canvas(), QPoint(300, 200), Qt::RightButton);
    settle();
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8(c.caption)) chosen = a;
    ASSERT_NE(chosen, nullptr);
    // The action is triggered while the menu is still open. The effect is looked for after the
    // menu has closed and the events have settled.
    chosen->trigger();
    menu->close();
    settle();
    c.check(*this);
    EXPECT_EQ(window().geometry(), placed);
  }
}

TEST_F(MainWindow, MenuItemsReactToTheLeftButtonOnly) {
  click(&canvas(), QPoint(300, 200), Qt::RightButton);
  settle();
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  QAction* targets = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QString::fromUtf8("50 мишеней")) targets = a;
  ASSERT_NE(targets, nullptr);
  // The rectangle is in the menu's own coordinates, which suits click() because the menu is the
  // receiver.
  const QPoint item = menu->actionGeometry(targets).center();
  // Neither button may close the menu or choose the item. The same point is clicked with the left
  // button afterwards, to prove that it does lie on the item.
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(int(button));
    click(menu, item, button);
    settle();
    EXPECT_EQ(openMenu(), menu) << "the menu stays open";
    EXPECT_FALSE(form->mnuGameTypeTarget.Checked);
  }
  click(menu, item, Qt::LeftButton);
  settle();
  EXPECT_EQ(openMenu(), nullptr);
  EXPECT_TRUE(form->mnuGameTypeTarget.Checked);
}

TEST_F(MainWindow, TheMenuKeyAndShiftF10OpenTheGameMenuAtThePointerOrTheWindowsCorner) {
  // After a won game the name box has the focus: the keys open the game's menu, not the box's own.
  run([&] {
    // With such low ratings in all ten rows, the game ended two lines below takes the first row,
    // and the focus goes to that row's name box.
    for (int row = 1; row <= 10; ++row) form->State.LiderRat[row] = -32000;
    form->mnuGameStart.click();
    form->MnuCancel1_Click();
  });
  auto* box = widget<QLineEdit>(form->Text1(1));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(window().focusWidget(), box);
  // The menu falls back to the canvas's top left corner when the pointer is outside the window.
  const QPoint corner = canvas().mapToGlobal(QPoint(0, 0));
  const QPoint inside = canvas().mapToGlobal(QPoint(120, 90));
  // The client area is 529 pixels wide, so 900 to the right of its corner is outside, just as 50
  // up and to the left is.
  const struct {
    const char* keys;
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint pointer, menuAt;
  } cases[] = {
      {"Menu, the pointer over the window", Qt::Key_Menu, Qt::NoModifier, inside, inside},
      {"Menu, the pointer elsewhere", Qt::Key_Menu, Qt::NoModifier, corner - QPoint(50, 50), corner},
      {"Shift+F10, the pointer over the window", Qt::Key_F10, Qt::ShiftModifier, inside, inside},
      {"Shift+F10, the pointer elsewhere", Qt::Key_F10, Qt::ShiftModifier, corner + QPoint(900, 0), corner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    QCursor::setPos(c.pointer);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    // The key goes to the focused box, as the platform would send it. A line edit has a context
    // menu of its own, so the first item is checked to tell the two menus apart.
    QApplication::sendEvent(box, &press);
    // The platform follows the key with a context menu request to the focused box.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, box->rect().center(),
                              box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &request);
    settle();
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QString::fromUtf8("Начать игру"));
    EXPECT_EQ(menu->pos(), c.menuAt);
    closeMenus();
  }
  // Sent without Shift and without a context menu request, so a menu could come only from the key
  // itself.
  QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
  QApplication::sendEvent(box, &f10);
  settle();
  EXPECT_EQ(openMenu(), nullptr) << "F10 alone is no menu key";
}

TEST_F(MainWindow, EscapeReachesTheCancelButtonFromAnyWidgetOfTheWindow) {
  startGame();
  // The cases run in sequence and each starts from the state the last one left: Esc opens the
  // pause panel, the repeat leaves it open, the button closes it, the canvas opens it again and
  // the panel closes it. The repeat must change nothing, or holding the key would make the panel
  // flicker.
  const struct {
    const char* receiver;
    std::function<QWidget*(MainWindow&)> widget;
    bool autoRepeat;
    bool pausedAfter;
  } cases[] = {
      {"window", [](MainWindow& t) { return &t.window(); }, false, true},
      {"a held key repeating", [](MainWindow& t) { return &t.window(); }, true, true},
      {"a button of the pause panel", [](MainWindow& t) { return t.widget(t.form->Command2(2)); }, false, false},
      {"the canvas", [](MainWindow& t) { return &t.canvas(); }, false, true},
      {"the pause panel", [](MainWindow& t) { return t.widget(t.form->Frame1); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.receiver);
    QWidget* receiver = c.widget(*this);
    ASSERT_NE(receiver, nullptr);
    key(receiver, Qt::Key_Escape, {}, c.autoRepeat);
    settle();
    EXPECT_EQ(form->Frame1.Visible, c.pausedAfter);
    // The panel has a widget from the first case on, since that case shows it.
    EXPECT_EQ(widget(form->Frame1)->isVisible(), c.pausedAfter);
  }
  EXPECT_EQ(form->State.GameOn, True) << "Esc pauses and continues, it never ends the game";
}

TEST_F(MainWindow, EnterClicksTheFocusedButtonExactlyOnce) {
  startGame();
  key(&window(), Qt::Key_Escape);
  settle();
  ASSERT_TRUE(form->Frame1.Visible);
  std::vector<int> clicks;
  // Replaces the game's own handler, so a click is recorded and nothing else happens. The panel
  // stays open for all three cases.
  form->Command2.Click = [&](int index) { clicks.push_back(index); };
  const struct {
    int focused;
    int key;
  } cases[] = {{1, Qt::Key_Return}, {2, Qt::Key_Enter}, {0, Qt::Key_Return}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focused);
    clicks.clear();
    run([&] { form->Command2(c.focused).setFocus(); });
    // A focused button would click itself on Enter too; the form's click must be the only one.
    key(widget(form->Command2(c.focused)), c.key);
    settle();
    // Compares the whole list: a second click, or one on another button, would fail as well.
    EXPECT_EQ(clicks, std::vector<int>{c.focused});
  }
}

TEST_F(MainWindow, EscAndEnterWithCtrlAltOrMetaHeldAreLeftToTheDesktop) {
  // Sends press and release with the modifiers held throughout, to the window itself.
  const auto keyWith = [&](int k, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(&window(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers);
    QApplication::sendEvent(&window(), &release);
    settle();
  };
  // Shift alone does not change what the keys mean, but together with Ctrl it does not win them
  // back.
  const struct {
    const char* held;
    Qt::KeyboardModifiers modifiers;
    bool taken;
  } cases[] = {
      {"Ctrl", Qt::ControlModifier, false}, {"Alt", Qt::AltModifier, false},
      {"Meta", Qt::MetaModifier, false},    {"Ctrl and Shift", Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Shift", Qt::ShiftModifier, true},   {"nothing", Qt::NoModifier, true},
  };
  startGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    // Esc in a running game is the pause...
    ASSERT_FALSE(form->Frame1.Visible);
    keyWith(Qt::Key_Escape, c.modifiers);
    // A key that is not taken must leave the panel hidden. The next line then opens it with a
    // plain Esc, so that the Enter half starts from the same state in each case.
    EXPECT_EQ(form->Frame1.Visible, c.taken);
    // ...and Enter on the pause panel continues.
    if (!form->Frame1.Visible) keyWith(Qt::Key_Escape, Qt::NoModifier);
    ASSERT_TRUE(form->Frame1.Visible);
    keyWith(Qt::Key_Return, c.modifiers);
    // Enter closes the panel when it is taken. Otherwise a plain Enter follows, and the next round
    // begins with the game running again.
    EXPECT_EQ(form->Frame1.Visible, !c.taken);
    if (form->Frame1.Visible) keyWith(Qt::Key_Return, Qt::NoModifier);
  }
  EXPECT_EQ(form->State.GameOn, True);
}

TEST_F(MainWindow, PressesOnAFrameGoToTheFrameOrToTheControlUnderThem) {
  run([&] { form->mnuGameLiders.click(); });
  QWidget* table = widget(form->Frame2);
  ASSERT_TRUE(table->isVisible());
  // The points are relative to the leaderboard panel, which is 261 pixels wide: 252 lies to the
  // right of its cells.
  const struct {
    const char* where;
    QPoint at;
    bool menu;
  } cases[] = {
      {"the frame's free surface", {252, 100}, true},
      {"a rating label, which takes the press and does nothing", {200, 65}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    click(table, c.at, Qt::RightButton);
    settle();
    // A label under the pointer takes the press itself and must not hand it on to the frame, which
    // would open the menu.
    EXPECT_EQ(openMenu() != nullptr, c.menu);
    closeMenus();
  }
}

TEST_F(MainWindow, AFrameShowsItsCaptionOnItsLineAndWhatIsBehindItBesideTheCaption) {
  startGame();
  const QColor marker(255, 0, 255);
  run([&] {
    form->Command1_Click();  // paused: the pause panel shows
    // An opaque picture behind the panel's top edge, across its whole width.
    tk::Label& behind = form->Label5;
    behind.Caption = "";
    behind.BackStyle = tk::BackStyle::Opaque;
    behind.BackColor = tk::Colour{255, 0, 255};
    // 150 twips are 10 pixels, so the label starts 10 pixels left of and above the panel, and the
    // extra 300 of width make it stick out equally on the right. Its height of 60 pixels reaches
    // 50 below the panel's top, past the last row tested.
    behind.Left = form->Frame1.Left - 150, behind.Top = form->Frame1.Top - 150;
    behind.Width = form->Frame1.Width + 300, behind.Height = 900;
    behind.Visible = true;
  });
  auto* box = widget<QGroupBox>(form->Frame1);
  ASSERT_NE(box, nullptr);
  const QImage image = shot();
  const QRect frame = box->geometry();
  const QFontMetrics metrics(box->font());
  // The frame's line runs through the middle of the caption's height, so the strip above it
  // belongs to what lies behind, except where the caption stands.
  const int line = frame.top() + metrics.height() / 2;
  const int captionEnd = frame.left() + tk::qt::FrameBox::kCaptionIndent + metrics.horizontalAdvance(box->title());
  auto behindShows = [&](int x, int y) { return QColor(image.pixel(x, y)) == marker; };
  for (int y = frame.top(); y < line; ++y) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(behindShows(frame.left(), y)) << "above the line, left of the caption";
    EXPECT_FALSE(behindShows(captionEnd - 2, y)) << "the caption's own strip";
    // Starts 4 pixels after the caption to stay clear of its edge, and samples each seventh
    // column, which is enough to find a filled strip.
    for (int x = captionEnd + 4; x < frame.right(); x += 7) EXPECT_TRUE(behindShows(x, y)) << x;
  }
  // Below the line the panel is opaque. The margins of 2 pixels keep the line itself out of the
  // check.
  for (int y = line + 2; y < frame.top() + 40; ++y)
    for (int x = frame.left() + 2; x < frame.right() - 2; x += 7) ASSERT_FALSE(behindShows(x, y)) << x << "," << y;
}

TEST_F(MainWindow, LeaderboardRowsPaintTheirBackgroundsInsideTheFrame) {
  run([&] { form->mnuGameLiders.click(); });
  QWidget* table = widget(form->Frame2);
  // Row n's number label stands at (12, 20 n) and is 27 x 19 pixels, with a border.
  auto pixelInRow = [&](int row) { return table->grab().toImage().pixel(14, 20 * row + 3); };
  EXPECT_EQ(QColor(pixelInRow(2)), QColor(Qt::white));
  // Changed in the model alone. The new colour has to reach the painted row and leave the next row
  // white.
  run([&] { form->Label3(2).BackColor = tk::colours::Green; });
  EXPECT_EQ(QColor(pixelInRow(2)), QColor(0, 255, 0));
  EXPECT_EQ(QColor(pixelInRow(3)), QColor(Qt::white));
  // Column 12 is the left edge of the row 2 label, which starts at y = 40.
  const QRgb border = table->grab().toImage().pixel(12, 40 + 5);
  EXPECT_NE(QColor(border), QColor(0, 255, 0)) << "the single border is drawn round the label";
}

// Also run at 1.25, 1.5, 1.75 and 2 times the scale.
TEST_F(MainWindow, OnDrawnPixelsEveryLeaderboardCellShowsAllFourBorderLines) {
  run([&] {
    form->mnuGameLiders.click();
    // Empty cells: from a cell's middle, white runs to its border on every side.
    for (int row = 1; row <= 10; ++row) form->Label3(row).Caption = form->Label4(row).Caption = "";
  });
  QWidget* table = widget(form->Frame2);
  ASSERT_NE(table, nullptr);
  // The whole client area, as the window shows it: at a fractional scale the panel itself starts
  // between two device pixels.
  const QImage image = canvas().grab().toImage();
  const qreal dpr = image.devicePixelRatio();
  // The border is expected in the palette's dark colour, so the test follows the style in use and
  // not a fixed grey.
  const QRgb edge = table->palette().color(QPalette::Dark).rgb();
  const QRgb white = qRgb(255, 255, 255);
  for (int row = 1; row <= 10; ++row)
    for (const tk::Label* cell : {&form->Label3(row), &form->Label4(row)}) {
      SCOPED_TRACE(cell->Name + "(" + std::to_string(row) + ")");
      // The cell's twips are relative to the panel, so the panel's position is added in logical
      // pixels before scaling to device pixels.
      const QPointF centre =
          QPointF(table->pos()) + QPointF(cell->Left + cell->Width / 2, cell->Top + cell->Height / 2) / 15;
      const QPoint middle = (centre * dpr).toPoint();
      // The walk stops on the first pixel that is not white. Starting on another colour, it would
      // stop at once and say nothing about the border.
      ASSERT_EQ(image.pixel(middle), white);
      for (const QPoint step : {QPoint(-1, 0), QPoint(0, -1), QPoint(1, 0), QPoint(0, 1)}) {
        QPoint at = middle;
        while (image.valid(at + step) && image.pixel(at) == white) at += step;
        // With a line missing, the walk would run on and stop at a different colour or at the edge
        // of the image.
        EXPECT_EQ(QColor(image.pixel(at)), QColor(edge)) << "towards " << step.x() << "," << step.y();
      }
    }
}

TEST_F(MainWindow, TypingInANameBoxReachesTheGameThroughItsFilter) {
  run([&] { form->mnuGameLiders.click(); });
  // Row 3 is unlocked by hand, while row 4 stays locked for comparison. Locked in the model
  // becomes read-only in the widget.
  run([&] { form->Text1(3).Locked = false; });
  auto* box = widget<QLineEdit>(form->Text1(3));
  auto* locked = widget<QLineEdit>(form->Text1(4));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isReadOnly());
  EXPECT_TRUE(locked->isReadOnly());
  const std::string name = form->Text1(3).Text();

  box->setCursorPosition(box->text().size());
  // The text of the event carries the letter; the key code does not matter for typing.
  key(box, Qt::Key_A, QString::fromUtf8("Ж"));
  settle();
  EXPECT_EQ(form->Text1(3).Text(), name + "Ж");
  EXPECT_EQ(form->State.LiderName[3], name + "Ж");

  // A letter the settings file cannot keep is refused; the cursor stays where it was.
  box->setCursorPosition(2);
  key(box, Qt::Key_unknown, QString::fromUtf8("中"));
  settle();
  EXPECT_EQ(box->text().toStdString(), name + "Ж");
  EXPECT_EQ(box->cursorPosition(), 2);

  key(locked, Qt::Key_A, QString::fromUtf8("Ж"));
  settle();
  // Typing in the locked box must change neither the model, nor the stored name, nor the text on
  // screen.
  EXPECT_EQ(form->Text1(4).Text(), form->State.LiderName[4]);
  EXPECT_EQ(locked->text().toStdString(), form->Text1(4).Text());
}

TEST_F(MainWindow, ANameLongerThanAnyBoxLimitIsShownWholeAndTakesMoreTyping) {
  // A name is free text of any length: 40000 letters, well past Qt's default limit of 32767.
  const std::string longName(40000, 'z');
  run([&] {
    form->mnuGameLiders.click();
    form->Text1(3).setText(longName);
    form->Text1(3).Locked = false;
  });
  auto* box = widget<QLineEdit>(form->Text1(3));
  ASSERT_NE(box, nullptr);
  // A box left at its default limit would cut the name to 32767 letters, and an edit would then
  // pass the shortened name back to the model.
  EXPECT_EQ(box->text().size(), 40000);
  box->setCursorPosition(box->text().size());
  key(box, Qt::Key_A, QStringLiteral("y"));
  settle();
  EXPECT_EQ(form->Text1(3).Text(), longName + "y");
  EXPECT_EQ(box->text().size(), 40001);
}

TEST_F(MainWindow, TheWonRowTakesTheFocusWithItsNameSelectedSoTypingReplacesIt) {
  run([&] {
    for (int row = 1; row <= 10; ++row) form->State.LiderRat[row] = -32000;
    // The name entered last time. It is filled into the row just won and selected there.
    form->State.CurName = "Иван Петров";
    form->mnuGameStart.click();
    form->MnuCancel1_Click();
  });
  auto* box = widget<QLineEdit>(form->Text1(1));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(window().focusWidget(), box);
  EXPECT_EQ(box->selectedText(), QString::fromUtf8("Иван Петров"));
  // The letters are sent without settling in between, as in fast typing. The first replaces the
  // selection and the others follow it; a box refilled and selected again after each letter would
  // end up with the last letter alone.
  for (const char* letter : {"М", "а", "ш", "а"}) key(box, Qt::Key_A, QString::fromUtf8(letter));
  key(box, Qt::Key_Return);
  settle();
  EXPECT_EQ(box->text(), QString::fromUtf8("Маша"));
  EXPECT_EQ(form->State.LiderName[1], "Маша");
  EXPECT_EQ(form->State.CurName, "Маша");
  EXPECT_TRUE(form->Frame2.Visible) << "Enter keeps the name and the table";
}

TEST_F(MainWindow, TheModelsMinimumSizeIsPushedToTheRealWindow) {
  // The smallest outer size is 5000 twips, and 5000 / 15 = 333. The other sides are the requested
  // client size plus 4 pixels of frame: 600 becomes 604 and 450 becomes 454.
  const struct {
    QSize asked;       // client size the user drags to
    QSize outerAfter;  // what the window ends up as, in pixels
  } cases[] = {
      {{200, 150}, {333, 333}},  // 5000 twips each way, 4 pixels of it frame
      {{600, 150}, {604, 333}},
      {{600, 450}, {604, 454}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.width());
    window().resize(c.asked);
    settle();
    EXPECT_EQ(window().frameGeometry().size(), c.outerAfter);
    // 333 whole pixels are 4995 twips, slightly less than the minimum the model asks for.
    EXPECT_GE(form->Width(), 4995);
    EXPECT_GE(form->Height(), 4995);
    EXPECT_EQ(canvas().size(), window().size());
    // The layout followed: the invitation is centred on the new width.
    EXPECT_NEAR(form->Label5.Left + form->Label5.Width / 2, form->ScaleWidth() / 2, 1);
  }
}

// Normal follows both Maximized and Minimized, so the way back is tested from each.
TEST_F(MainWindow, WindowStatesSetByTheGameReachTheWindow) {
  const struct {
    tk::WindowState state;
    Qt::WindowState expected;
  } cases[] = {
      {tk::WindowState::Maximized, Qt::WindowMaximized},
      {tk::WindowState::Normal, Qt::WindowNoState},
      {tk::WindowState::Minimized, Qt::WindowMinimized},
      {tk::WindowState::Normal, Qt::WindowNoState},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    run([&] { form->setWindowState(c.state); });
    EXPECT_EQ(window().windowState(), c.expected);
    // The window reports its new state back to the model, which must still hold what was set.
    EXPECT_EQ(form->WindowState(), c.state);
  }
}

TEST_F(MainWindow, ThePointerIsTheCrosshairWithItsHotSpotDuringAGame) {
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
  startGame();
  // Both widgets carry the cursor, so it does not change between the canvas and the window around
  // it.
  for (QWidget* w : {&canvas(), static_cast<QWidget*>(&window())}) {
    const QCursor cursor = w->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    // The same point about which the cursor picture is symmetrical.
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
  }
  key(&window(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor) << "paused";
}

TEST_F(MainWindow, TheAboutWindowIsAFixedModalDialogThatItsButtonCloses) {
  QString title;
  // The starting values are the opposite of what is expected, so the test fails if the callback
  // never finds the window.
  bool modal = false, fixed = false, closeButton = true;
  // Looked at and closed from inside its own event loop.
  QTimer::singleShot(50, [&] {
    tk::qt::FormWindow* about = form->About ? front->window(*form->About) : nullptr;
    if (!about) return;
    title = about->windowTitle();
    modal = about->isModal();
    fixed = about->minimumSize() == about->maximumSize();
    closeButton = about->windowFlags() & Qt::WindowCloseButtonHint;
    // Esc goes through the dialog's cancel button, the way out for a dialog without a close button
    // in its frame.
    key(about, Qt::Key_Escape);
  });
  QTimer guard;  // a modal loop that never ends must not hang the tests
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    // Unloading the form from here ends its modal loop if Esc did not.
    if (form->About && form->About->loaded()) front->deliver([&] { form->About->unload(); });
  });
  guard.start(3000);
  run([&] { form->MnuGameAbout.click(); });
  EXPECT_EQ(title, QString::fromUtf8("О Программе \"Зоркун 50\""));
  EXPECT_TRUE(modal);
  EXPECT_TRUE(fixed);
  EXPECT_FALSE(closeButton);
  ASSERT_TRUE(form->About);
  // The form object outlives its window: it is unloaded and still there, while the main form stays
  // loaded.
  EXPECT_FALSE(form->About->loaded());
  EXPECT_EQ(front->window(*form->About), nullptr);
  EXPECT_TRUE(form->loaded());
  EXPECT_TRUE(window().isVisible());
}

TEST_F(MainWindow, InTheAboutWindowTheCaptionAndTheAddressStandOnOneBaseline) {
  // Negative until measured, so the check after the dialog fails if the callback found no window.
  int captionBaseline = -1, addressBaseline = -1;
  QTimer::singleShot(50, [&] {
    tk::qt::FormWindow* about = form->About ? front->window(*form->About) : nullptr;
    if (!about) return;
    const QImage image = about->canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Uses the front end's own rounding from twips to pixels, with 15 twips to the pixel, so the
    // boxes match what was painted.
    auto pixels = [](const tk::Control& c) { return tk::qt::pixelRect(c.Left, c.Top, c.Width, c.Height, 15); };
    // "E-mail:" has no descender: its lowest dark row is its baseline.
    captionBaseline = boundsOf(image, pixels(form->About->Label2), isDark).bottom();
    // The address is underlined: down the stem of its "k" ("zorkun50@..."), to the first row
    // without ink above the underline.
    const QRect box = pixels(form->About->Text1);
    const QRect ink = boundsOf(image, box, isDark);
    const QFontMetrics metrics(tk::qt::qtFont(form->About->Text1.Font));
    // Begins after the width of the three letters before the stem and is 3 pixels wide, so that it
    // holds the stem and little of its neighbours.
    const QRect stem(ink.left() + metrics.horizontalAdvance(QStringLiteral("zor")), ink.top(), 3, ink.height());
    int row = boundsOf(image, stem, isDark).top();
    while (row <= ink.bottom() && !boundsOf(image, QRect(stem.left(), row, stem.width(), 1), isDark).isEmpty()) ++row;
    // The loop stops on the first blank row, so the ink ends one row above: with ink in rows 10 to
    // 19 it stops at 20, and the baseline is 19.
    addressBaseline = row - 1;
    key(about, Qt::Key_Escape);
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (form->About && form->About->loaded()) front->deliver([&] { form->About->unload(); });
  });
  guard.start(3000);
  run([&] { form->MnuGameAbout.click(); });
  ASSERT_GT(captionBaseline, 0);
  EXPECT_EQ(addressBaseline, captionBaseline);
}

TEST_F(MainWindow, ClosingTheWindowUnloadsTheGameAndEndsTheProgram) {
  window().close();
  settle();
  EXPECT_FALSE(form->loaded());
  EXPECT_EQ(front->window(*form), nullptr);
  EXPECT_EQ(lastFormGone, 1);
}

// A platform without a wave output device, whose count, like the real one's, is taken once the
// first frame is on the screen.
struct SilentServices : TestServices {
  using TestServices::TestServices;
  // Counts the calls, so the test can tell when the question was asked and that it was asked once.
  // With no device the game is expected to switch its sound item off.
  int waveOutputCount() override {
    ++counted;
    return 0;
  }
  int counted = 0;
};

TEST(SoundStart, TheDeviceCountComesAfterTheFirstFrameAndBeforeAnyInput) {
  QTemporaryDir folder;
  SilentServices services{folder.path()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  Form1 form(app);
  tk::qt::FrontEnd front(app, services, clock);
  front.onLastFormUnloaded = [] {};
  form.load();
  form.show();
  front.sync();
  // The window is placed and activated before it paints: those events wait for no count.
  front.deliver([] {});
  // One event has already been delivered here, and the count must still be waiting for the first
  // paint.
  EXPECT_EQ(services.counted, 0) << "counted before the first frame";
  EXPECT_TRUE(form.MnuGameSound.Checked);
  // Painting straight from the call, without the event loop, leaves the count's own queued event
  // still to run.
  front.window(form)->canvas().grab();  // the first frame
  // The first input, before the event loop has run the count's own event: the count is in first.
  bool enabledAtFirstInput = true, checkedAtFirstInput = true;
  // Both flags start as true and are read inside the delivered event, so they show the state that
  // the first input meets, not the one after it.
  front.deliver([&] {
    enabledAtFirstInput = form.MnuGameSound.Enabled;
    checkedAtFirstInput = form.MnuGameSound.Checked;
  });
  EXPECT_FALSE(enabledAtFirstInput);
  EXPECT_FALSE(checkedAtFirstInput);
  settle();
  // Settling runs the event queued for the count. As the count was already taken for the input, it
  // must not be taken again.
  EXPECT_EQ(services.counted, 1);
}

TEST(Fonts, TheDesignFontsHaveACyrillicSansSerifOfTheirSize) {
  const QStringList families = QFontDatabase::families();
  // One of the two families has to be installed, or the checks below cannot pass.
  EXPECT_TRUE(families.contains("Liberation Sans") || families.contains("DejaVu Sans"));
  const struct {
    tk::Font font;
  } cases[] = {{{"MS Sans Serif", 8.25f, false}}, {{"MS Sans Serif", 9.75f, true}}, {{"MS Sans Serif", 12.0f, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font.size);
    const QFont f = tk::qt::qtFont(c.font);
    EXPECT_TRUE(f.family() == "Liberation Sans" || f.family() == "DejaVu Sans") << f.family().toStdString();
    // QFontInfo describes the font that was actually matched, so a silent substitution by another
    // family shows up here.
    EXPECT_EQ(QFontInfo(f).family(), f.family()) << "the face must really be there";
    EXPECT_DOUBLE_EQ(f.pointSizeF(), c.font.size);
    EXPECT_EQ(f.bold(), c.font.bold);
    // Each letter must be in the font itself; otherwise it would be drawn from some other font
    // with different widths.
    const QFontMetrics metrics(f);
    for (char32_t letter : {U'Ж', U'ё', U'Щ'}) EXPECT_TRUE(metrics.inFontUcs4(letter));
  }
}

}  // namespace
