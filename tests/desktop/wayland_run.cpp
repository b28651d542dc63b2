// The game's windows on the platform Qt is given (native Wayland in wayland.sh): the main window
// reads the settings file in FOLDER, a game is played with presses on the canvas, the About
// window opens with its client area 313 x 184 px at 96 DPI whatever the frame, and the
// shut-down writes the file. Prints ok/FAILED lines; exits 1 at any failure.
//   zorkun_wayland_run FOLDER
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/form1.h"
#include "app/form7.h"
#include "qt/qt_harness.h"
#include "toolkit/qt/form_window.h"

namespace {

int failures = 0;
void check(const char* what, bool ok) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// The program's folder and name as the game itself would have them.
class GameServices : public zorkun_test::TestServices {
 public:
  using TestServices::TestServices;
  tk::ProgramInfo program() override {
    tk::ProgramInfo info = TestServices::program();
    info.fileName = "zorkun50";
    return info;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorkun_wayland_run FOLDER\n");
    return 2;
  }
  GameServices services(QString::fromLocal8Bit(argv[1]));
  tk::qt::QtClock clock;
  tk::App app(services, clock);
  Form1 form(app);
  tk::qt::FrontEnd front(app, services, clock);
  front.onLastFormUnloaded = [] {};
  form.load();
  form.show();
  front.sync();
  using zorkun_test::waitFor;
  tk::qt::FormWindow* main = front.window(form);
  check("the main window shows", main && waitFor([&] { return main->isVisible(); }));
  if (!main) return 1;
  waitFor([] { return false; }, 500);  // framed and placed

  front.deliver([&] { form.mnuGameStart.click(); });
  // All within the game's first second, so the rating stays 0 and wins row 1.
  for (int i = 0; i < 50; ++i) zorkun_test::click(&main->canvas(), QPoint(150, 250), Qt::LeftButton);
  zorkun_test::settle();
  check("a 50-shot game ends with the leaderboard", form.State.GameOn == 0 && form.Frame2.Visible);

  QSize client;
  QTimer::singleShot(300, [&] {
    if (tk::qt::FormWindow* about = form.About ? front.window(*form.About) : nullptr) {
      client = about->size();
      zorkun_test::key(about, Qt::Key_Escape);
    }
  });
  QTimer guard;  // a modal loop that never ends must not hang the run
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (form.About && form.About->loaded()) front.deliver([&] { form.About->unload(); });
  });
  guard.start(3000);
  front.deliver([&] { form.MnuGameAbout.click(); });
  std::printf("the About window's client area: %dx%d\n", client.width(), client.height());
  check("the About window's client area is 313x184", client == QSize(313, 184));
  check("Esc closes it", form.About && !form.About->loaded());

  front.deliver([&] { form.unload(); });
  check("the shut-down unloads the main window", !form.loaded());
  return failures == 0 ? 0 : 1;
}
