#pragma once
// The settings file as text: its name, its version line, the 33 lines written from the fields
// and the forgiving reading of them back. Nothing here touches a window or the disk.
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "toolkit/services.h"

namespace settings {

// The program file's name in upper case: ZORKUN50 for zorkun50.
std::string programName(const tk::ProgramInfo& info);

// "Application=ZORKUN50 V2.3": line 2 of every file this version writes.
std::string versionLine(const tk::ProgramInfo& info);

// The whole file, as its bytes in Windows-1251.
std::string settingsText(const GameState& s, const tk::ProgramInfo& info);
// Reads the known keys after the version line into `s`; false, with `s` untouched, when line 2
// is not this version's line (or the text ends before it).
bool readSettingsText(std::string_view bytes, const tk::ProgramInfo& info, GameState& s);

}  // namespace settings
