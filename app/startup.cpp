// Start-up and shut-down of the main window: the settings file read and applied, written back.
#include <vector>

#include "app/form1.h"
#include "app/form7.h"
#include "app/window_placement.h"
#include "game/game_kind.h"
#include "game/int16.h"
#include "records/name_filter.h"
#include "records/safe_file.h"
#include "records/settings_copies.h"
#include "records/settings_numbers.h"
#include "records/settings_place.h"
#include "toolkit/services.h"

void Form1::Form_Load() {
  Command1.Left = Command1.Width * -1.5f;  // out of sight; Esc still clicks it
  MousePointer = tk::MousePointer::Default;
  State.GameOn = False;
  const settings::Place place = settings::placeOf(services());
  // What saves cut short by a crash left behind; only one copy of the program owns the file.
  settings::removeStaleTemporaries(settings::linkTarget(place.writeTo));
  if (settings::fileExists(place.readFrom)) {
    LoadSettings();
  } else {
    DefaultSettings();
    SaveSettings();  // the file exists from the first start on
  }
  ApplySettings();
  // The count may come a moment later, once the sound has started; always before any input.
  services().countWaveOutputs([this](int outputs) {
    if (outputs == 0) {
      MnuGameSound.Checked = false;
      MnuGameSound.Enabled = false;
    }
  });
  const std::string folder = services().program().folder;
  for (int k = 1; k <= 3; ++k) State.SoundPath[static_cast<std::size_t>(k)] = folder + "/" + std::to_string(k) + ".WAV";
  // A name typed into the table must fit the settings file as it stands.
  for (int i = 1; i <= 10; ++i) Text1(i).Filter = settings::keepTypedName;
}

void Form1::ApplySettings() {
  // The desktop may have changed since the window closed (a screen removed, a smaller one): the
  // placement is made to fit the screens there are, and is what the window returns to.
  const tk::Rect placed =
      placement::onDesktop({State.MeLeft, State.MeTop, State.MeWidth, State.MeHeight}, services().screenAreas());
  State.MeLeft = placed.left;
  State.MeTop = placed.top;
  State.MeWidth = placed.width;
  State.MeHeight = placed.height;
  setLeft(State.MeLeft);
  setTop(State.MeTop);
  setWidth(State.MeWidth);  // the layout keeps the window at the minimum size or above
  setHeight(State.MeHeight);
  setWindowState(static_cast<tk::WindowState>(State.MeWindowState));

  MnuGameForvard.Checked = State.GameForvard != 0;
  ApplyOnTop();
  MnuGameSound.Checked = State.GameSound != 0;
  switch (gameKind(State)) {
    case GameKind::Shots:
      mnuGameTypeShoot_Click();
      break;
    case GameKind::Targets:
      mnuGameTypeTarget_Click();
      break;
    case GameKind::Seconds:
      mnuGameTypeTime_Click();
      break;
    default:
      break;  // another kind selects none and is written back as it was read
  }
  for (int i = 1; i <= 10; ++i) {
    const auto row = static_cast<std::size_t>(i);
    Text1(i).setText(State.LiderName[row]);
    Label4(i).Caption = std::to_string(State.LiderRat[row]);
  }
}

void Form1::Form_Unload(int&) {
  State.MeWindowState = static_cast<std::int16_t>(WindowState());
  if (WindowState() == tk::WindowState::Normal) {
    State.MeLeft = Left();
    State.MeTop = Top();
    State.MeWidth = Width();
    State.MeHeight = Height();
  }
  if (State.MeWindowState == 1) State.MeWindowState = 0;  // a window closed minimised comes back normal
  State.GameForvard = MnuGameForvard.Checked ? True : False;
  State.GameSound = MnuGameSound.Checked ? True : False;
  for (int i = 1; i <= 10; ++i) {
    const auto row = static_cast<std::size_t>(i);
    State.LiderName[row] = Text1(i).Text();
    State.LiderRat[row] = roundInt16(settings::readNumber(Label4(i).Caption.get()));
  }
  SaveSettings();

  // Every other open window goes too, the most recent first.
  const std::vector<tk::Form*> open = app().forms();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (*it != this) (*it)->unload();
}
