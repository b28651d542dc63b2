// The three kinds of game: the menu checks, GameType and the window caption.
#include "app/form1.h"

void Form1::mnuGameTypeShoot_Click() {
  mnuGameTypeShoot.Checked = true;
  mnuGameTypeTarget.Checked = false;
  mnuGameTypeTime.Checked = false;
  State.GameType = 0;
  Caption = "Зоркун 50 выстрелов";
}

void Form1::mnuGameTypeTarget_Click() {
  mnuGameTypeShoot.Checked = false;
  mnuGameTypeTarget.Checked = true;
  mnuGameTypeTime.Checked = false;
  State.GameType = 1;
  Caption = "Зоркун 50 мишеней";
}

void Form1::mnuGameTypeTime_Click() {
  mnuGameTypeShoot.Checked = false;
  mnuGameTypeTarget.Checked = false;
  mnuGameTypeTime.Checked = true;
  State.GameType = 2;
  Caption = "Зоркун 50 секунд";
}
