// The program on Windows: the main window of the game, shown by the Win32 front end.
#include <windows.h>
// After windows.h, which it builds on.
#include <objbase.h>

#include <cstdlib>

#include "app/form1.h"
#include "toolkit/win32/front_end.h"
#include "toolkit/win32/win32_clock.h"
#include "toolkit/win32/win32_services.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Pictures are decoded with WIC, a COM library.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  tk::win32::Win32Services services;
  tk::win32::Win32Clock clock;
  tk::App app(services, clock);
  Form1 form(app);
  tk::win32::FrontEnd frontEnd(app, services, clock);
  // For measuring start-up: the program ends once its window has shown its first frame,
  // without the shut-down (which saves the settings).
  wchar_t flag[4] = {};
  if (::GetEnvironmentVariableW(L"ZORKUN50_EXIT_AFTER_FIRST_FRAME", flag, 4) == 1 && flag[0] == L'1')
    frontEnd.onFirstFrame = [] {
      ::GdiFlush();
      std::_Exit(0);
    };

  form.load();
  form.show();
  frontEnd.sync();
  if (app.forms().empty()) return 0;
  const int code = frontEnd.run();
  ::CoUninitialize();
  return code;
}
