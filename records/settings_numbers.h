#pragma once
// Numbers in the settings file: how a value is read back, and how a single is written.
#include <string>
#include <string_view>

namespace settings {

// The longest number the text starts with: a sign, digits, a "." and digits, an exponent
// (E, a sign, digits). Blanks, tabs and line feeds are skipped wherever they stand; anything
// else, a comma too, ends the number. Text with no number gives 0.
double readNumber(std::string_view text);

// A value read into a single field: rounded to single, the largest single where it is beyond.
float toSingle(double v);

// The shortest text of at most seven significant digits that reads back as `v`, with "." for
// the decimal point and an exponent (1E+07, 1.5E-05) only for the very large or very small.
std::string singleToText(float v);

}  // namespace settings
