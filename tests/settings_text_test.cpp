// The text of the settings file on its own: the Windows-1251 table, the number reader, how a
// single is written, and what a name box lets in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "records/cp1251.h"
#include "records/name_filter.h"
#include "records/settings_numbers.h"

namespace {

// The string starts with a zero byte, so its length, not a terminator, has to mark its end. Equal
// find and rfind mean at most one question mark in the text.
TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = cp1251::toUtf8(all);
  EXPECT_EQ(cp1251::fromUtf8(text), all);
  EXPECT_EQ(text.find('?'), text.rfind('?')) << "only byte 0x3F itself turns into a question mark";
}

struct CharCase {
  const char* utf8;
  const char* bytes;
};

// Both directions are checked, so an entry wrong in only one of them shows up. Byte 0x98 pairs
// with the control character U+0098.
TEST(Cp1251, CyrillicAndTheMarksOfTheUpperHalfHaveTheirBytes) {
  for (CharCase c : std::vector<CharCase>{
           {"Зоркун", "\xC7\xEE\xF0\xEA\xF3\xED"},
           {"АЯая", "\xC0\xDF\xE0\xFF"},
           {"Ёё№", "\xA8\xB8\xB9"},
           {"€‚“”–—™", "\x88\x82\x93\x94\x96\x97\x99"},
           {"ЂЏђџЎўЇїЄєІіҐґ", "\x80\x8F\x90\x9F\xA1\xA2\xAF\xBF\xAA\xBA\xB2\xB3\xA5\xB4"},
           {"\u00A0«»§©®°±µ¶·¤¦¬\u00AD", "\xA0\xAB\xBB\xA7\xA9\xAE\xB0\xB1\xB5\xB6\xB7\xA4\xA6\xAC\xAD"},
           {"\u0098", "\x98"}}) {
    EXPECT_EQ(cp1251::fromUtf8(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(cp1251::toUtf8(c.bytes), c.utf8) << c.utf8;
  }
}

// A whole character costs one question mark however many UTF-8 bytes it has, three for 日 and four
// for the emoji; broken input costs one per byte. Decoded carelessly, C0 8D would give 0x0D, a
// carriage return.
TEST(Cp1251, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  EXPECT_EQ(cp1251::fromUtf8("a日b"), "a?b");
  EXPECT_EQ(cp1251::fromUtf8("😀"), "?");
  EXPECT_EQ(cp1251::fromUtf8("é"), "?") << "Latin-1 letters are not in the Cyrillic code page";
  EXPECT_EQ(cp1251::fromUtf8("\xFF\xD0"), "??") << "broken UTF-8";
  EXPECT_EQ(cp1251::fromUtf8("\xC0\x8D"), "??") << "an overlong CR must not reach the file as a line end";
}

struct NumberCase {
  const char* text;
  double value;
};

// Blanks, tabs and line feeds are skipped even inside a number, so "1E+ 2" is 100, but a carriage
// return ends the reading. An exponent without digits is dropped and the number before it kept.
// Text with no leading number gives 0, and overflow gives infinity.
TEST(SettingsNumbers, TheReaderTakesTheLongestLeadingNumber) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::vector<NumberCase> cases{
      {"9000", 9000},
      {"  9000  ", 9000},
      {"1 2 3", 123},
      {"\t-\t5", -5},
      {"1\n2", 12},
      {"+5", 5},
      {"-7.5", -7.5},
      {"1234.5", 1234.5},
      {".5", 0.5},
      {"5.", 5},
      {"9000,5", 9000},
      {"1.2.3", 1.2},
      {"12abc", 12},
      {"1E3", 1000},  // a lower-case e is no exponent: "1e3" is 1
      {"1e3", 1},
      {"2.5E-1", 0.25},
      {"1E+ 2", 100},
      {"1E", 1},
      {"1E+", 1},
      {"1D3", 1},
      {"E5", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"&H10", 0},
      {"0x10", 0},
      {"1E400", inf},
      {"-1E400", -inf},
      {"1E-400", 0},
      {"0.000001E-400", 0},
      {"\r5", 0},
  };
  for (NumberCase c : cases) EXPECT_EQ(settings::readNumber(c.text), c.value) << '"' << c.text << '"';
}

// readNumber can return infinity, as for "1E400", so toSingle holds such values at the largest
// single of the same sign.
TEST(SettingsNumbers, ASingleFieldTakesTheNearestSingleAndStopsAtTheLargest) {
  EXPECT_EQ(settings::toSingle(0.1), 0.1f);
  EXPECT_EQ(settings::toSingle(1e300), std::numeric_limits<float>::max());
  EXPECT_EQ(settings::toSingle(-std::numeric_limits<double>::infinity()), -std::numeric_limits<float>::max());
}

struct SingleCase {
  float value;
  const char* text;
};

// Plain digits run up to 9999999 and down to 0.0001; past those the exponent form takes over, with
// a sign and at least two digits. Longer values are rounded, and negative zero loses its sign.
TEST(SettingsNumbers, ASingleIsWrittenInTheShortestFormOfAtMostSevenDigits) {
  const std::vector<SingleCase> cases{
      {3680, "3680"},
      {8000, "8000"},
      {0, "0"},
      {-0.0f, "0"},
      {-1, "-1"},
      {1234.5f, "1234.5"},
      {-1012.5f, "-1012.5"},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {8000.125f, "8000.125"},
      {1234.5678f, "1234.568"},
      {9999999, "9999999"},
      {1e7f, "1E+07"},
      {12345678, "1.234568E+07"},
      {16777216, "1.677722E+07"},
      {3.4028235e38f, "3.402823E+38"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {-2.5e-7f, "-2.5E-07"},
  };
  for (SingleCase c : cases) EXPECT_EQ(settings::singleToText(c.value), c.text) << c.text;
}

// Seven digits do not bring back every single: 16777216 is written 1.677722E+07 and reads as
// 16777220, a different single. The values here fit in seven digits.
TEST(SettingsNumbers, WholeAndFractionalWindowValuesReadBackExactly) {
  for (float v : {3680.0f, -1012.5f, 1234.5f, 8000.125f, 0.1f, 1e7f, 15360.0f, -32768.0f}) {
    EXPECT_EQ(settings::toSingle(settings::readNumber(settings::singleToText(v))), v) << v;
  }
}

struct NameCase {
  const char* what;
  const char* proposed;
  const char* kept;
};

// Each control character or line separator becomes a blank of its own, so CR LF leaves two, while
// characters the code page lacks vanish instead of becoming question marks as in fromUtf8. The
// split literals keep a hex escape from swallowing the letter after it.
TEST(NameFilter, LineBreaksBecomeBlanksAndWhatTheFileCannotHoldIsLeftOut) {
  const std::vector<NameCase> cases{
      {"Cyrillic and ASCII", "Вася Pupkin-2", "Вася Pupkin-2"},
      {"the code page's marks", "Ёлка №1 € «ок»", "Ёлка №1 € «ок»"},
      {"a pasted CR LF", "Ва\r\nся", "Ва  ся"},
      {"a lone LF and a tab", "a\nb\tc", "a b c"},
      {"other control characters",
       "a\x01\x7F"
       "b",
       "a  b"},
      {"C1 controls, 0x98 among them", "a\u0085b\u0098c", "a b c"},
      {"Unicode line separators", "a\u2028b\u2029c", "a b c"},
      {"characters outside the code page", "Петя😀日é", "Петя"},
      {"broken UTF-8",
       "ab\xFF\xC3"
       "c",
       "abc"},
      {"an empty name", "", ""},
  };
  for (NameCase c : cases) EXPECT_EQ(settings::keepTypedName(c.proposed, "old"), c.kept) << c.what;
}

}  // namespace
