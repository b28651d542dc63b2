// Opening the About window.
#include "app/form1.h"
#include "app/form7.h"

void Form1::MnuGameAbout_Click() {
  About = std::make_unique<Form7>(app(), *this);
  About->load();
  About->showModal();
}
