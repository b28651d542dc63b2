// A window with one target picture over an opaque marker on the same twips, for tests of where
// presses land on the real desktop: the marker shows the pixels the target covers, and each left
// press prints "hit" (on the target) or "miss" (beside it).
//   press_probe LEFT TOP SIZE     the target's place and size in twips
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/front_end.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"

namespace {

struct Probe : tk::Form {
  explicit Probe(tk::App& app) : tk::Form(app, "Probe") {}
  tk::Label Marker{*this, "Marker"};
  tk::Image Target{*this, "Target"};
};

void report(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: press_probe LEFT TOP SIZE\n");
    return 2;
  }
  QApplication application(argc, argv);
  tk::qt::QtServices services;
  tk::qt::QtClock clock;
  tk::App app(services, clock);
  Probe form(app);
  form.Caption = "press_probe";
  form.BackColor = tk::Colour{255, 255, 255};
  for (tk::Control* c : {static_cast<tk::Control*>(&form.Marker), static_cast<tk::Control*>(&form.Target)}) {
    c->Left = std::strtof(argv[1], nullptr), c->Top = std::strtof(argv[2], nullptr);
    c->Width = c->Height = std::strtof(argv[3], nullptr);
  }
  form.Marker.BackColor = tk::Colour{255, 0, 255};
  form.Target.Picture = tk::Picture{"target-0.svg"};
  form.Target.Stretch = true;
  form.Target.MouseDown = [](int button, int, float, float) {
    if (button == tk::LeftButton) report("hit");
  };
  form.MouseDown = [](int button, int, float, float) {
    if (button == tk::LeftButton) report("miss");
  };
  tk::qt::FrontEnd frontEnd(app, services, clock);
  form.load();
  form.platformPlacement({1500, 1500, 6000, 4500});
  form.show();
  frontEnd.sync();
  return QApplication::exec();
}
