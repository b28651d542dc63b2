#include "toolkit/qt/qt_services.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
#include <QSoundEffect>
#include <QTime>
#include <QUrl>

#include "toolkit/qt/front_end.h"

#ifndef ZORKUN_VERSION_MAJOR
#define ZORKUN_VERSION_MAJOR 0
#define ZORKUN_VERSION_MINOR 0
#define ZORKUN_VERSION_PATCH 0
#endif

namespace tk::qt {

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

void QtServices::playSound(const std::string& path) {
  // With no output there is nothing to play on, and a sound effect would only wait for one.
  if (audioOutputs() == 0) return;
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return;
  auto& cue = cues_[path];
  if (!cue) {
    cue = std::make_unique<QSoundEffect>();
    cue->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  }
  // One channel: a new cue cuts off whichever is still sounding, itself included.
  if (playing_) playing_->stop();
  playing_ = cue.get();
  cue->play();
}

int QtServices::audioOutputs() {
  if (outputs_ < 0) outputs_ = static_cast<int>(QMediaDevices::audioOutputs().size());
  return outputs_;
}

int QtServices::waveOutputCount() { return audioOutputs(); }

void QtServices::keepOnTop(Form& form, bool onTop) {
  if (frontEnd_) frontEnd_->keepOnTop(form, onTop);
}

float QtServices::twipsPerPixelX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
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

ProgramInfo QtServices::program() {
  // The real file, not a launcher link to it: the cues and the settings lie beside the program.
  QFileInfo file(QCoreApplication::applicationFilePath());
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

double QtServices::timeOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace tk::qt
