// The program: the main window of the game, shown by the Qt front end.
#include <QApplication>
#include <QIcon>
#include <cstdlib>

#include "app/form1.h"
#include "toolkit/qt/front_end.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"

int main(int argc, char** argv) {
  // Under X11 (XWayland too) a window can be kept above the others; a Wayland window cannot.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zorkun50"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zorkun.Zorkun50"));

  tk::qt::QtServices services;
  tk::qt::QtClock clock;
  tk::App app(services, clock);
  Form1 form(app);
  tk::qt::FrontEnd frontEnd(app, services, clock);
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
