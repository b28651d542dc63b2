#pragma once
// A file's bytes as they lie on the disk, read and written whole.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "toolkit/utf8_path.h"

inline std::optional<std::string> bytesOf(const std::string& path) {
  std::ifstream in(tk::pathOf(path), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(tk::pathOf(path), std::ios::binary) << bytes;
}
