/*
 * Answers the program's platform requests through Qt and a SoundOutput created on first need.
 * Window, menu and focus requests pass to the attached front end and do nothing while there is
 * none. Sound starts separately: startSound records the moment, and the device count measures its
 * wait from there, then is kept. Screen measures are all in twips of the primary screen.
 */
#include "toolkit/qt/qt_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <algorithm>

#include "toolkit/qt/front_end.h"

#ifndef ZORKUN_VERSION_MAJOR
// Only the major number is tested, so a build that sets it must set all three.
#define ZORKUN_VERSION_MAJOR 0
#define ZORKUN_VERSION_MINOR 0
#define ZORKUN_VERSION_PATCH 0
#endif

namespace tk::qt {

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

// The module path is fixed here at the first call; a later setSoundModule changes nothing.
SoundOutput& QtServices::sound() {
  if (!sound_)
    sound_ =
        std::make_unique<SoundOutput>(soundModule_.empty() ? program().folder + "/zorkun50-sound.so" : soundModule_);
  return *sound_;
}

void QtServices::startSound() {
  if (sound().started()) return;
  soundStarted_ = std::chrono::steady_clock::now();
  sound_->start();
}

// Creates the output but does not start it: a cue played before startSound is dropped.
void QtServices::playSound(const std::string& path) { sound().play(path); }

int QtServices::waveOutputCount() {
  if (outputs_ < 0) {
    startSound();
    // If sound started over 100 ms ago this does not wait. A count still unknown at the deadline
    // comes back as 1, and that guess is kept.
    outputs_ = sound().outputs(soundStarted_ + std::chrono::milliseconds(100));
  }
  return outputs_;
}

void QtServices::countWaveOutputs(std::function<void(int)> done) { outputsAsked_ = std::move(done); }

void QtServices::answerWaveOutputs() {
  if (!outputsAsked_) return;
  auto done = std::move(outputsAsked_);
  // Cleared before the call, so `done` may ask for another count without losing it.
  outputsAsked_ = nullptr;
  done(waveOutputCount());
}

void QtServices::keepOnTop(Form& form, bool onTop) {
  if (frontEnd_) frontEnd_->keepOnTop(form, onTop);
}

float QtServices::twipsPerPixelX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // An inch is 1440 twips: 96 dpi gives 15 per pixel, also the fallback without a screen, and 120
  // dpi gives 12.
  return screen ? static_cast<float>(1440.0 / screen->logicalDotsPerInchX()) : 15.0f;
}

float QtServices::twipsPerPixelY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<float>(1440.0 / screen->logicalDotsPerInchY()) : 15.0f;
}

float QtServices::screenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<float>(screen->geometry().width()) * twipsPerPixelX() : 0.0f;
}

float QtServices::screenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<float>(screen->geometry().height()) * twipsPerPixelY() : 0.0f;
}

std::vector<ScreenArea> QtServices::screenAreas() {
  // Every screen of the desktop, the primary first; in the twips of the primary screen, as the
  // front end places windows.
  std::vector<ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  QList<QScreen*> screens = QGuiApplication::screens();
  std::stable_partition(screens.begin(), screens.end(), [&](const QScreen* s) { return s == primary; });
  const float tx = twipsPerPixelX(), ty = twipsPerPixelY();
  for (const QScreen* s : screens) {
    // Leaves out panels and docks, unlike screenWidth and screenHeight, which measure the whole
    // screen.
    const QRect g = s->availableGeometry();
    areas.push_back({float(g.x()) * tx, float(g.y()) * ty, float(g.width()) * tx, float(g.height()) * ty});
  }
  if (areas.empty()) return Services::screenAreas();
  return areas;
}

ProgramInfo QtServices::program() {
  // The real file, not a launcher link to it: the cues and the settings lie beside the program.
  QFileInfo file(QCoreApplication::applicationFilePath());
  // The canonical path is empty when the file no longer exists; the plain path then stays.
  if (const QString real = file.canonicalFilePath(); !real.isEmpty()) file = QFileInfo(real);
  return {QDir::toNativeSeparators(file.absolutePath()).toStdString(),
          file.completeBaseName().toStdString(),
          "Зоркун 50",
          ZORKUN_VERSION_MAJOR,
          ZORKUN_VERSION_MINOR,
          ZORKUN_VERSION_PATCH};
}

std::string QtServices::userConfigFolder() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return (base + QStringLiteral("/zorkun50")).toStdString();
}

void QtServices::popupMenu(Form& form, Menu& menu) {
  if (frontEnd_) frontEnd_->popupMenu(form, menu);
}

void QtServices::setFocus(Control& control) {
  if (frontEnd_) frontEnd_->setFocus(control);
}

void QtServices::runModal(Form& form) {
  if (frontEnd_) frontEnd_->runModal(form);
}

// Seconds since local midnight with milliseconds, so 01:00:00.500 gives 3600.5; it drops back to 0
// at midnight.
double QtServices::timeOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace tk::qt
