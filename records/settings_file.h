#pragma once
// The settings file's name, place and version line, shared by the start-up, the shut-down and
// the About window.
#include <string>
#include <string_view>

#include "game/game_state.h"

#include "toolkit/services.h"

namespace settings {

// The program file's name in upper case: ZORKUN50 for zorkun50.
std::string programName(const tk::ProgramInfo& info);

// "Application=ZORKUN50 V2.3": line 2 of every file this version writes.
std::string versionLine(const tk::ProgramInfo& info);

// The file lives next to the program. Where that folder cannot be written, it lives in the
// per-user configuration folder, and a file left next to the program is read once from there.
// A file of this name in the program's folder marks an installed copy, whose folder is shared.
inline constexpr const char* kSharedFolderMark = "zorkun50.shared";

struct Place {
  std::string readFrom;
  std::string writeTo;
};
Place placeOf(tk::Services& services);

// The whole file, as its bytes in Windows-1251.
std::string settingsText(const GameState& s, const tk::ProgramInfo& info);
// Reads the known keys after the version line into `s`; false, with `s` untouched, when line 2
// is not this version's line (or the text ends before it).
bool readSettingsText(std::string_view bytes, const tk::ProgramInfo& info, GameState& s);

}  // namespace settings
