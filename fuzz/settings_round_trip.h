#pragma once
// Any bytes read as a settings file survive being written out and read again: every whole field
// and name exactly, the window values to the seven digits the file keeps, and a second writing
// is the first to the byte. Shared by the fuzzer and the tests that replay its corpus.
#include <cmath>
#include <string>
#include <string_view>

#include "records/settings_file.h"
#include "records/settings_numbers.h"

namespace settings {

inline const tk::ProgramInfo kRoundTripProgram{"/nonexistent", "zorkun50", "Зоркун 50", 2, 3, 0};

// Whether the text reads as this version's file (what it says is then checked).
inline bool readsAsSettings(std::string_view bytes) {
  GameState s;
  return readSettingsText(bytes, kRoundTripProgram, s);
}

inline bool survivesRoundTrip(std::string_view bytes) {
  (void)readNumber(bytes);
  GameState first;
  if (!readSettingsText(bytes, kRoundTripProgram, first)) return true;
  auto same = [](float a, float b) { return a == b || std::fabs(static_cast<double>(a) - b) <= 1e-6 * std::fabs(a); };
  const std::string written = settingsText(first, kRoundTripProgram);
  GameState second;
  if (!readSettingsText(written, kRoundTripProgram, second)) return false;
  return same(first.MeLeft, second.MeLeft) && same(first.MeTop, second.MeTop) && same(first.MeWidth, second.MeWidth) &&
         same(first.MeHeight, second.MeHeight) && first.MeWindowState == second.MeWindowState &&
         first.GameForvard == second.GameForvard && first.GameSound == second.GameSound &&
         first.GameType == second.GameType && first.CurName == second.CurName && first.LiderName == second.LiderName &&
         first.LiderRat == second.LiderRat && settingsText(second, kRoundTripProgram) == written;
}

}  // namespace settings
