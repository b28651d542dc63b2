// Presses on the play area: the left button shoots, the right one pauses or opens the menu.
#include "app/form1.h"

void Form1::Form_MouseDown(int button, int, float, float) {
  if (button == tk::RightButton) RightButtonOnPlayArea();
}

void Form1::Image1_MouseDown(int, int button, int, float, float) {
  if (button == tk::RightButton) RightButtonOnPlayArea();
}

void Form1::Image4_MouseDown(int, int button, int, float, float) {
  if (button == tk::RightButton) RightButtonOnPlayArea();
}

void Form1::Label1_MouseDown(int, int button, int, float, float) {
  if (button == tk::RightButton) RightButtonOnPlayArea();
}

void Form1::Label2_MouseDown(int, int button, int, float, float) {
  if (button == tk::RightButton) RightButtonOnPlayArea();
}
