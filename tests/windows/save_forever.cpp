// Saves the settings of a main window over and over, alternating two tables, until it is killed:
// the child of the test that kills a save at random moments.
//   zorkun_save_forever FOLDER EVENT   (EVENT is set once the first save is done)
#include <windows.h>

#include "app/form1.h"
#include "tests/windows/alternate_saves.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"
#include "toolkit/win32/text.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  tk::FakeServices services;
  services.info.folder = tk::win32::utf8(argv[1]);
  tk::VirtualClock clock;
  tk::App app(services, clock);
  Form1 form(app);
  form.load();
  form.show();
  HANDLE started = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
  for (int k = 0;; k ^= 1) {
    alternateSave(form, k);
    if (started) {
      ::SetEvent(started);
      ::CloseHandle(started);
      started = nullptr;
    }
  }
}
