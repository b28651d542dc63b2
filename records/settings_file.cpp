// The settings file: 33 lines of Windows-1251 text with CR LF, read back forgivingly.
#include "records/settings_file.h"

#include <string_view>
#include <vector>

#include "game/int16.h"
#include "records/cp1251.h"
#include "records/name_filter.h"
#include "records/settings_numbers.h"

namespace settings {

std::string programName(const tk::ProgramInfo& info) {
  // Latin and Cyrillic letters alike: игра gives ИГРА.
  std::string name;
  const std::string& from = info.fileName;
  std::size_t i = 0;
  while (i < from.size()) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!cp1251::nextChar(from, i, c)) {
      name.append(from, at, i - at);
      continue;
    }
    if (c >= U'a' && c <= U'z')
      c -= 0x20;
    else if (c >= U'\u0430' && c <= U'\u044F')
      c -= 0x20;  // а to я
    else if (c >= U'\u0450' && c <= U'\u045F')
      c -= 0x50;  // ѐ to џ, ё among them
    else if (c == U'\u0491')
      c = U'\u0490';  // ґ
    else {
      name.append(from, at, i - at);
      continue;
    }
    cp1251::appendUtf8(name, c);
  }
  return name;
}

std::string versionLine(const tk::ProgramInfo& info) {
  return "Application=" + programName(info) + " V" + std::to_string(info.major) + "." + std::to_string(info.minor);
}

}  // namespace settings

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Lines end at CR or CR LF; a lone LF stays inside its line. Text after the last CR is a line too.
std::vector<std::string_view> splitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t cr = bytes.find('\r', from);
    if (cr == std::string_view::npos) {
      lines.push_back(bytes.substr(from));
      break;
    }
    lines.push_back(bytes.substr(from, cr - from));
    from = cr + 1;
    if (from < bytes.size() && bytes[from] == '\n') ++from;
  }
  return lines;
}

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A name as the table would have taken it typed: control characters become blanks, and the
// blanks that leaves at either end go as the reader's own trimming would.
std::string nameOf(std::string_view value) {
  const std::string kept = settings::keepTypedName(cp1251::toUtf8(value), {});
  return std::string(trimSpaces(kept));
}

std::int16_t toInt16(std::string_view value) { return roundInt16(settings::readNumber(value)); }

// Sets the field a known key names; other keys are left alone.
void readKey(GameState& s, std::string_view key, std::string_view value) {
  auto single = [&] { return settings::toSingle(settings::readNumber(value)); };
  if (key == "MeLeft") {
    s.MeLeft = single();
  } else if (key == "MeTop") {
    s.MeTop = single();
  } else if (key == "MeWidth") {
    s.MeWidth = single();
  } else if (key == "MeHeight") {
    s.MeHeight = single();
  } else if (key == "MeWindowState") {
    // A state the window cannot take is not taken: the field keeps what it held.
    if (const std::int16_t state = toInt16(value); state >= 0 && state <= 2) s.MeWindowState = state;
  } else if (key == "GameForvard") {
    s.GameForvard = toInt16(value);
  } else if (key == "GameSound") {
    s.GameSound = toInt16(value);
  } else if (key == "GameType") {
    s.GameType = toInt16(value);
  } else if (key == "CurName") {
    s.CurName = nameOf(value);
  } else {
    for (int i = 1; i <= 10; ++i) {
      const std::string row = "(" + std::to_string(i) + ")";
      if (key == "LiderName" + row) s.LiderName[static_cast<std::size_t>(i)] = nameOf(value);
      if (key == "LiderRat" + row) s.LiderRat[static_cast<std::size_t>(i)] = toInt16(value);
    }
  }
}

}  // namespace

std::string settings::settingsText(const GameState& s, const tk::ProgramInfo& info) {
  std::string t;
  auto line = [&](const std::string& text) {
    t += text;
    t += kCrLf;
  };
  line("[General]");
  line(settings::versionLine(info));
  line("MeLeft=" + settings::singleToText(s.MeLeft));
  line("MeTop=" + settings::singleToText(s.MeTop));
  line("MeWidth=" + settings::singleToText(s.MeWidth));
  line("MeHeight=" + settings::singleToText(s.MeHeight));
  line("MeWindowState=" + std::to_string(s.MeWindowState));
  line("GameForvard=" + std::to_string(s.GameForvard));
  line("GameSound=" + std::to_string(s.GameSound));
  line("GameType=" + std::to_string(s.GameType));
  line("CurName=" + s.CurName);
  line("");
  line("[Liders]");
  for (std::size_t i = 1; i <= 10; ++i) {
    line("LiderName(" + std::to_string(i) + ")=" + s.LiderName[i]);
    line("LiderRat(" + std::to_string(i) + ")=" + std::to_string(s.LiderRat[i]));
  }
  return cp1251::fromUtf8(t);
}

bool settings::readSettingsText(std::string_view bytes, const tk::ProgramInfo& info, GameState& s) {
  const std::vector<std::string_view> lines = splitLines(bytes);
  if (lines.size() < 2 || lines[1] != cp1251::fromUtf8(versionLine(info))) return false;
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    readKey(s, trimSpaces(line.substr(0, eq)), trimSpaces(line.substr(eq + 1)));
  }
  return true;
}
