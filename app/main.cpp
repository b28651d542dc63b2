// The program: the main window of the game, shown by the Qt front end.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/form1.h"
#include "records/safe_file.h"
#include "records/settings_place.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/front_end.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"
#include "toolkit/qt/session_end.h"
#include "toolkit/qt/single_instance.h"

int main(int argc, char** argv) {
  // Under X11 (XWayland too) a window can be kept above the others; a Wayland window cannot.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zorkun50"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zorkun.Zorkun50"));

  tk::qt::QtServices services;
  // One copy per settings file: a second start shows the running copy's window and ends
  // without touching the file, whose last writer would otherwise undo the other's results.
  const std::string settingsFile = settings::linkTarget(settings::placeOf(services).writeTo);
  settings::makeFolders(settings::folderOf(settingsFile));
  tk::qt::SingleInstance instance(settingsFile + ".lock");
  if (!instance.owned()) {
    const bool raised = instance.askOwnerToRaise();
    std::fprintf(stderr, "zorkun50: %s is in use by a copy already running%s\n", settingsFile.c_str(),
                 raised ? "; its window is brought to the front" : "");
    return 0;
  }
  tk::qt::QtClock clock;
  tk::App app(services, clock);
  Form1 form(app);
  tk::qt::FrontEnd frontEnd(app, services, clock);
  instance.onRaiseRequest = [&frontEnd] { tk::qt::bringToFront(frontEnd); };
  // Log-off, shut-down, a signal or a window destroyed from outside close the window as its
  // close box does; a lost display still saves what the run changed, from the model.
  tk::qt::SessionEnd sessionEnd([&] { frontEnd.deliver([&] { form.unload(tk::UnloadMode::WindowsSession); }); },
                                [&] { form.unload(tk::UnloadMode::WindowsSession); });
  sessionEnd.watch([&]() -> QWidget* { return frontEnd.window(form); });
  // For measuring start-up: the program ends once its window has shown its first frame. The
  // frame is pushed to the display first; the shut-down (which saves the settings) is no part of
  // start-up, so it is skipped.
  if (qEnvironmentVariableIntValue("ZORKUN50_EXIT_AFTER_FIRST_FRAME") == 1)
    frontEnd.onFirstFrame = [] {
      QMetaObject::invokeMethod(
          qApp,
          [] {
            QGuiApplication::sync();
            std::_Exit(0);
          },
          Qt::QueuedConnection);
    };

  form.load();
  form.show();
  frontEnd.sync();
  if (app.forms().empty()) return 0;
  return QApplication::exec();
}
