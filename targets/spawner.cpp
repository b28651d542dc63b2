// The spawner: a new target in the lowest free slot on every tick of Timer2.
#include "app/form1.h"

void Form1::Timer2_Timer() {
  if (State.GameOn != True) {
    Timer2.setEnabled(false);
    Timer2.setInterval(1000);
    return;
  }
}
