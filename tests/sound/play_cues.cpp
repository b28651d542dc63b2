// Plays cue files through the game's own sound service, one after another with a gap, or
// (with --cut) the second cue 50 ms into the first, then ends. Used by cues_heard.sh.
#include <QApplication>
#include <QTimer>

#include "toolkit/qt/qt_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tk::qt::QtServices services;
  QStringList args = app.arguments().mid(1);
  const bool cut = !args.isEmpty() && args.front() == "--cut";
  if (cut) args.pop_front();
  if (services.waveOutputCount() == 0) return 3;
  int at = 300;
  for (const QString& file : args) {
    QTimer::singleShot(at, [&services, file] { services.playSound(file.toStdString()); });
    at += cut ? 50 : 2000;
  }
  QTimer::singleShot(at + 2500, &app, &QCoreApplication::quit);
  return app.exec();
}
