#pragma once
// Windows-1251, the code page of the settings file, against the UTF-8 the game keeps in memory.
// Every byte maps to a character and back, so a name read from the file survives a round trip.
#include <string>
#include <string_view>

namespace cp1251 {

// Each byte to its character in UTF-8; 0x98, the one byte with no character, becomes U+0098.
std::string toUtf8(std::string_view bytes);
// Each character to its byte; a character the code page cannot hold, or a broken UTF-8
// sequence, becomes "?".
std::string fromUtf8(std::string_view text);
// Whether the code page holds the character `codePoint`.
bool holds(char32_t codePoint);

// Appends `c`, a character of the Basic Multilingual Plane, in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// The UTF-8 character at `i` into `c`, moving `i` past it; false for a broken sequence, which
// `i` then steps over by one byte.
bool nextChar(std::string_view text, std::size_t& i, char32_t& c);

}  // namespace cp1251
