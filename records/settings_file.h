#pragma once
// The settings file's name, place and version line, shared by the start-up, the shut-down and
// the About window.
#include <string>

#include "toolkit/services.h"

namespace settings {

// The program file's name in upper case: ZORKUN50 for zorkun50.
std::string programName(const tk::ProgramInfo& info);

// "Application=ZORKUN50 V2.3": line 2 of every file this version writes.
std::string versionLine(const tk::ProgramInfo& info);

// The file lives next to the program. Where that folder cannot be written, it lives in the
// per-user configuration folder, and a file left next to the program is read once from there.
struct Place {
  std::string readFrom;
  std::string writeTo;
};
Place placeOf(tk::Services& services);

}  // namespace settings
