// The settings file next to the program.
#include "app/form1.h"

void Form1::LoadSettings() {}
void Form1::DefaultSettings() {}
void Form1::SaveSettings() {}
