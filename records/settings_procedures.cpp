// LoadSettings, DefaultSettings and SaveSettings: the main window's settings to and from the file.
// A file is never lost: one that cannot be read is left alone, one of another version is kept
// as a numbered copy first, and every save that fails says so on standard error.
#include <cstdio>
#include <string>

#include "app/form1.h"
#include "game/game_kind.h"
#include "records/safe_file.h"
#include "records/settings_copies.h"
#include "records/settings_file.h"
#include "records/settings_place.h"

namespace {

// A real settings file is under a kilobyte; anything near this is no settings file.
constexpr std::size_t kLargestSettingsFile = 1 << 20;

void report(const std::string& text) {
  const std::string line = "zorkun50: " + text + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void Form1::LoadSettings() {
  const settings::Place place = settings::placeOf(services());
  const std::string file = settings::linkTarget(place.readFrom);
  settings::ReadResult read = settings::readRegularFile(file, kLargestSettingsFile);
  if (read.kind == settings::ReadKind::Missing) {
    DefaultSettings();
    SaveSettings();
    return;
  }
  if (read.kind != settings::ReadKind::Read) {
    // Whatever it holds stays where it is: the run goes on with the defaults and writes nothing.
    SettingsLeftAlone = "the settings file " + place.readFrom + " could not be read (" + read.why + ")";
    report(SettingsLeftAlone + "; the game runs with the default settings and leaves the file as it is");
    DefaultSettings();
    return;
  }
  const bool readOnly = place.readFrom == place.writeTo && settings::madeReadOnly(file);
  if (readOnly) SettingsLeftAlone = "the settings file " + place.readFrom + " is read-only";
  if (settings::readSettingsText(read.bytes, services().program(), State)) return;

  // Another version's file, or one too short to say: the defaults replace it, and a copy of it
  // is kept first, so no leaderboard is ever lost. An empty file has nothing to keep.
  DefaultSettings();
  if (place.readFrom == place.writeTo && !read.bytes.empty() && !readOnly) {
    std::string why;
    if (!settings::keepCopy(file, read.bytes, &why)) {
      SettingsLeftAlone = "no copy could be kept of the settings file " + place.readFrom + " (" + why + ")";
      report(SettingsLeftAlone + "; the game runs with the default settings and leaves the file as it is");
      return;
    }
  }
  SaveSettings();
}

void Form1::DefaultSettings() {
  const float sw = services().screenWidth(), sh = services().screenHeight();
  State.MeWidth = 8000;
  State.MeHeight = 6000;
  State.MeLeft = (sw - State.MeWidth) / 2;
  State.MeTop = (sh - State.MeHeight) / 2;
  State.MeWindowState = 0;
  State.GameForvard = MnuGameForvard.Checked ? True : False;
  State.GameSound = MnuGameSound.Checked ? True : False;
  setGameKind(State, GameKind::Seconds);
  State.CurName.clear();
  for (std::size_t i = 1; i <= 10; ++i) {
    State.LiderName[i] = "Зоркун";
    State.LiderRat[i] = 100;
  }
}

void Form1::SaveSettings() {
  if (!SettingsLeftAlone.empty()) {
    report(SettingsLeftAlone + ": this run's settings were not saved");
    return;
  }
  const settings::Place place = settings::placeOf(services());
  // Through a link the file it points at is replaced, in its own folder.
  const std::string file = settings::linkTarget(place.writeTo);
  std::string why;
  // A save that fails leaves the old file as it was; the game goes on either way.
  if (!settings::makeFolders(settings::folderOf(file), &why) ||
      !settings::replaceFile(file, settings::settingsText(State, services().program()), &why))
    report("the settings could not be saved to " + place.writeTo + ": " + why);
}
