// Start-up and shut-down of the main window.
#include "app/form1.h"
#include "app/form7.h"
#include "toolkit/services.h"

void Form1::Form_Load() {
  Command1.Left = Command1.Width * -1.5f;  // out of sight; Esc still clicks it
  MousePointer = tk::MousePointer::Default;
  State.GameOn = False;
  if (services().waveOutputCount() == 0) {
    MnuGameSound.Checked = false;
    MnuGameSound.Enabled = false;
  }
  const std::string folder = services().program().folder;
  for (int k = 1; k <= 3; ++k) State.SoundPath[static_cast<std::size_t>(k)] = folder + "/" + std::to_string(k) + ".WAV";
}

void Form1::ApplySettings() {}

void Form1::Form_Unload(int&) {
  if (About && About->loaded()) About->unload();
}
