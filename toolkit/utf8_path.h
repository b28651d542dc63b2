#pragma once
// The program's strings are UTF-8, paths among them. A path made from one keeps its letters on
// every system: on Windows a narrow path would go through the ANSI code page and lose them.
#include <filesystem>
#include <string>
#include <string_view>

namespace tk {

inline std::filesystem::path pathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace tk
