/*
 * Converts text between single-byte Windows-1251 and UTF-8, with Unicode code points as the middle
 * step. Going to UTF-8, each byte is looked up and then encoded; going back, a decoder takes one
 * character at a time and the same table is searched in reverse. Every byte has its own character,
 * so bytes turned into UTF-8 and back come out unchanged, while the other direction puts a
 * question mark for what does not fit.
 */
#include "records/cp1251.h"

#include <array>
#include <cstdint>

namespace cp1251 {
namespace {

// Bytes 0x80 to 0xBF; from 0xC0 on the code page runs straight through А (U+0410) to я (U+044F).
constexpr std::array<char16_t, 64> kHigh{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t toChar(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

// The byte for a character, or -1 when the code page has none.
int toByte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(0xC0 + (c - 0x0410));
  // Position in the table gives the byte: U+20AC stands at index 8, so it becomes 0x88.
  for (std::size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] == c) return static_cast<int>(0x80 + k);
  return -1;
}

}  // namespace

// Writes at most three bytes, so c must not exceed 0xFFFF; U+0410 becomes D0 90.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) appendUtf8(out, toChar(static_cast<unsigned char>(b)));
  return out;
}

bool holds(char32_t codePoint) { return toByte(codePoint) >= 0; }

// Needs i below text.size(). On false, c holds no usable character.
bool nextChar(std::string_view text, std::size_t& i, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  // The length is checked first, so a sequence cut off by the end of the text is never read past
  // it.
  bool valid = length != 0 && i + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    valid = (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms are broken too: they must not smuggle in an ASCII byte.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (valid && c < kLeast[length]) valid = false;
  // A broken sequence skips only its first byte, so D0 followed by "A" still yields the "A".
  i += valid ? length : 1;
  return valid;
}

std::string fromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const int b = nextChar(text, i, c) ? toByte(c) : -1;
    out += b >= 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

}  // namespace cp1251
