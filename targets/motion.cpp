// The motion tick: every live target moves by its kind, every hit one shrinks away.
#include "app/form1.h"

void Form1::MoveTargets() {
  if (State.GameOn != True) {
    Timer1.setEnabled(false);
    return;
  }
}
