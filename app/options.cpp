// The window options (always on top, sound), the sound cues, the right-button menu rules and
// closing the window.
#include "app/form1.h"
#include "toolkit/services.h"

void Form1::MnuGameForvard_Click() {
  MnuGameForvard.Checked = !MnuGameForvard.Checked;
  ApplyOnTop();
}

void Form1::ApplyOnTop() { services().keepOnTop(*this, MnuGameForvard.Checked); }

void Form1::MnuGameSound_Click() { MnuGameSound.Checked = !MnuGameSound.Checked; }

void Form1::PlaySound(int cue) {
  if (!MnuGameSound.Checked) return;
  services().playSound(State.SoundPath[static_cast<std::size_t>(cue)]);
}

void Form1::RightButtonOnPlayArea() {
  if (State.GameOn != False)
    togglePause();
  else
    popupMenu(mnuGame);
}

void Form1::Label5_MouseDown(int button, int, float, float) {
  if (button == tk::RightButton) popupMenu(mnuGame);
}

void Form1::Frame2_MouseDown(int button, int, float, float) {
  if (button == tk::RightButton) popupMenu(mnuGame);
}

// With no game running a right press opens the menu somewhere in the window (on the table's own
// panel while the leaderboard is shown), so the keyboard opens it then too; it never pauses.
void Form1::Form_MenuKey() {
  if (State.GameOn == False) popupMenu(mnuGame);
}

void Form1::MnuGameExit_Click() { unload(); }

// Closing is never refused, whoever asks.
void Form1::Form_QueryUnload(int& cancel, tk::UnloadMode) { cancel = 0; }
