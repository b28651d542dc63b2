/*
 * Answers the model's platform calls with Win32 functions, and passes those that concern windows,
 * menus and focus to the attached front end. Until attach() is called, such requests do nothing
 * and the DPI comes from the system. Screen measures are given in twips, derived from the current
 * DPI at each call.
 */
#include "toolkit/win32/win32_services.h"

#include <windows.h>
// After windows.h, which they build on.
#include <mmsystem.h>
#include <shlobj.h>

#include "toolkit/win32/front_end.h"
#include "toolkit/win32/text.h"

#ifndef ZORKUN_VERSION_MAJOR
// Used when the build defines no version, so that program() still compiles and reports 0.0.0.
#define ZORKUN_VERSION_MAJOR 0
#define ZORKUN_VERSION_MINOR 0
#define ZORKUN_VERSION_PATCH 0
#endif

namespace tk::win32 {

void Win32Services::playSound(const std::string& path) {
  if (waveOutputCount() == 0) return;
  // One channel: a new cue cuts off whichever is still sounding. A missing file stays silent
  // instead of playing the system's default sound.
  ::PlaySoundW(wide(path).c_str(), nullptr, SND_ASYNC | SND_NODEFAULT | SND_FILENAME);
}

// The count is kept after the first call, so a device plugged in later is not noticed.
int Win32Services::waveOutputCount() {
  if (outputs_ < 0) outputs_ = static_cast<int>(::waveOutGetNumDevs());
  return outputs_;
}

void Win32Services::keepOnTop(Form& form, bool onTop) {
  if (frontEnd_) frontEnd_->keepOnTop(form, onTop);
}

unsigned Win32Services::dpi() const { return frontEnd_ ? frontEnd_->dpi() : ::GetDpiForSystem(); }

// Twips per pixel from the monitor's own DPI: 15 at 96.
float Win32Services::twipsPerPixelX() { return 1440.0f / static_cast<float>(dpi()); }
float Win32Services::twipsPerPixelY() { return 1440.0f / static_cast<float>(dpi()); }

// The primary screen's pixels turned into twips: 1920 pixels at 96 dpi are 1920 * 15 = 28800.
float Win32Services::screenWidth() { return static_cast<float>(::GetSystemMetrics(SM_CXSCREEN)) * twipsPerPixelX(); }
float Win32Services::screenHeight() { return static_cast<float>(::GetSystemMetrics(SM_CYSCREEN)) * twipsPerPixelY(); }

ProgramInfo Win32Services::program() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut off and n equals the buffer's size, so the buffer doubles
    // and the call is repeated. A result below the size is the whole path without its terminator.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  // Cuts at the last dot, so "game.exe" gives "game".
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name.resize(dot);
  return {utf8(slash == std::wstring::npos ? L"." : path.substr(0, slash)),
          utf8(name),
          "Зоркун 50",
          ZORKUN_VERSION_MAJOR,
          ZORKUN_VERSION_MINOR,
          ZORKUN_VERSION_PATCH};
}

std::string Win32Services::userConfigFolder() {
  // %APPDATA%\zorkun50: the user's own settings, roaming with the profile.
  PWSTR base = nullptr;
  std::string folder;
  // If Windows cannot name the folder, the result stays empty, which callers have to expect. The
  // folder is not created here.
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &base)))
    folder = utf8(base) + "\\zorkun50";
  ::CoTaskMemFree(base);
  return folder;
}

void Win32Services::popupMenu(Form& form, Menu& menu) {
  if (frontEnd_) frontEnd_->popupMenu(form, menu);
}

void Win32Services::setFocus(Control& control) {
  if (frontEnd_) frontEnd_->setFocus(control);
}

// Without a front end this returns at once and no window is shown.
void Win32Services::runModal(Form& form) {
  if (frontEnd_) frontEnd_->runModal(form);
}

// Seconds since local midnight, with milliseconds as the fraction: 13:30:15.250 gives 48615.25.
// The value starts again from 0 at midnight.
double Win32Services::timeOfDay() {
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  return t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
}

}  // namespace tk::win32
