#pragma once
// The game in the real Qt front end on the offscreen platform, driven by code: a benchmark
// calls the handlers the timers would and sends the mouse presses a player would, and lets Qt
// paint each frame.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <string>

#include "app/form1.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/front_end.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"

namespace zorkun_bench {

// The program's files in a temporary folder, and no sound card: nothing is played.
class QuietServices : public tk::qt::QtServices {
 public:
  explicit QuietServices(std::string folder) : folder_(std::move(folder)) {}
  tk::ProgramInfo program() override {
    tk::ProgramInfo info = QtServices::program();
    info.folder = folder_;
    return info;
  }
  std::string userConfigFolder() override { return folder_ + "/config"; }
  int waveOutputCount() override { return 0; }

 private:
  std::string folder_;
};

struct ShownGame {
  QTemporaryDir folder;
  QuietServices services{folder.path().toStdString()};
  tk::qt::QtClock clock;
  tk::App app{services, clock};
  Form1 form{app};
  tk::qt::FrontEnd front{app, services, clock};

  ShownGame() {
    front.onLastFormUnloaded = [] {};
    form.load();
    form.show();
    front.sync();
    frame();
  }
  tk::qt::FormWindow& window() { return *front.window(form); }

  // Lets Qt run what is queued and paint what changed.
  static void frame() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

  // A game of 50 shots, its timers stopped: the caller ticks it.
  void start() {
    front.deliver([this] {
      form.mnuGameTypeShoot_Click();
      form.mnuGameStart_Click();
      for (tk::Timer* t : form.timers()) t->setEnabled(false);
    });
    frame();
  }
  void tick(void (Form1::*handler)()) {
    front.deliver([this, handler] { (form.*handler)(); });
  }
  // A left press where a player aims: the middle of the first live target in the play area and
  // not under a button, else the background.
  void shoot() {
    float x = 3000, y = 2000;
    for (int i = 1; i < form.Image1.count(); ++i) {
      const tk::Image& t = form.Image1(i);
      const float cx = t.Left + t.Width / 2, cy = t.Top + t.Height / 2;
      if (t.Visible && form.State.TargetHit(i) == False && cx >= 0 && cy >= 0 && cx < form.ScaleWidth() &&
          cy < form.ScaleHeight() && !form.windowedAt(cx, cy)) {
        x = cx;
        y = cy;
        break;
      }
    }
    press(x, y);
  }
  void press(float x, float y) {
    QWidget& canvas = window().canvas();
    const float tpp = window().twipsPerPixel();
    const QPointF at(std::floor(x / tpp), std::floor(y / tpp));
    QMouseEvent down(QEvent::MouseButtonPress, at, canvas.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&canvas, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, canvas.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&canvas, &up);
  }
};

}  // namespace zorkun_bench
