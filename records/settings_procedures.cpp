// LoadSettings, DefaultSettings and SaveSettings: the main window's settings to and from the file.
#include <filesystem>

#include "app/form1.h"
#include "records/safe_file.h"
#include "records/settings_file.h"
#include "records/settings_place.h"
#include "toolkit/utf8_path.h"

void Form1::LoadSettings() {
  const settings::Place place = settings::placeOf(services());
  const std::optional<std::string> bytes = settings::readWholeFile(place.readFrom);
  if (!bytes || !settings::readSettingsText(*bytes, services().program(), State)) {
    // Another version's file, or one that cannot be read: it is kept beside the new one, so no
    // leaderboard is ever lost without a copy. An empty file has nothing to keep.
    std::error_code ec;
    if (place.readFrom == place.writeTo && !(bytes && bytes->empty()))
      std::filesystem::rename(tk::pathOf(place.readFrom), tk::pathOf(place.readFrom + ".bak"), ec);
    DefaultSettings();
    SaveSettings();
  }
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
  State.GameType = 2;
  State.CurName.clear();
  for (std::size_t i = 1; i <= 10; ++i) {
    State.LiderName[i] = "Зоркун";
    State.LiderRat[i] = 100;
  }
}

// No hourglass: the file is written within one event, before the window is first shown or as
// it closes, so a pointer set here and back would never reach the screen.
void Form1::SaveSettings() {
  const settings::Place place = settings::placeOf(services());
  std::error_code ec;
  std::filesystem::create_directories(tk::pathOf(place.writeTo).parent_path(), ec);
  // A save that fails leaves the old file as it was; the game goes on either way.
  settings::replaceFile(place.writeTo, settings::settingsText(State, services().program()));
}
