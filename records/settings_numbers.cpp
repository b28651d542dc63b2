/*
 * Converts between setting text and floating-point values with no use of the locale, so the
 * decimal separator is a point both ways. Reading scans for the longest valid number and yields a
 * double, which can then be clamped into single range. Writing splits a single into decimal digits
 * and an exponent, then lays them out in plain or exponent form.
 */
#include "records/settings_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace settings {

// Blanks go first, so "1 000" reads as 1000, while "12,5" stops at the comma and gives 12.
double readNumber(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // from_chars takes no leading plus, so the digits start past the sign and a minus is applied at
  // the end.
  const std::size_t digitsFrom = i;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  const std::size_t whole = digits();
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return 0;
  std::size_t end = i;
  long exponent = 0;
  if (i < s.size() && s[i] == 'E') {  // a lower-case e ends the number
    std::size_t j = i + 1;
    bool minus = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) minus = s[j++] == '-';
    const std::size_t expFrom = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      // The cap keeps a long run of digits from overflowing; the exponent stays below 1000000.
      if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
      ++j;
    }
    if (j > expFrom) {  // "1.5E" alone is 1.5
      end = j;
      if (minus) exponent = -exponent;
    }
  }

  double value = 0;
  const auto [ptr, ec] = std::from_chars(s.data() + digitsFrom, s.data() + end, value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond a double either way: the place of the first significant digit tells which way.
    long place = exponent;
    const std::size_t first = s.find_first_not_of("0.", digitsFrom);
    const std::size_t point = s.find('.', digitsFrom);
    // A point at or after `end` belongs to the ignored tail, as in 1E400.5.
    const std::size_t pointAt = point == std::string::npos || point >= end ? digitsFrom + whole : point;
    // For 1E400 the place is 400 + 1 - 0 = 401, giving infinity; for 0.001E-400 it is -400 + 1 - 4
    // = -403, giving 0.
    place += static_cast<long>(pointAt) - static_cast<long>(first);
    value = place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// The limits are compared in double before the cast, because casting a value outside single range
// is undefined. An infinity from readNumber becomes the largest single.
float toSingle(double v) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(v)) return 0;
  if (v > kLargest) return std::numeric_limits<float>::max();
  if (v < -kLargest) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

std::string singleToText(float v) {
  // Minus zero, the infinities and NaN are all written as plain 0.
  if (v == 0 || !std::isfinite(v)) return "0";
  // The digits and the exponent, first of the shortest form that reads back as v; where that
  // needs more than seven digits, of v rounded to seven.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  std::size_t e = sci.find('e');
  std::string mantissa = sci.substr(0, e);
  int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() > 7) {
    // Six decimals make seven digits: 16777216 has eight and becomes 1.677722E+07, which no longer
    // reads back exactly.
    r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 6);
    sci.assign(buf, r.ptr);
    e = sci.find('e');
    exponent = std::atoi(sci.c_str() + e + 1);
    digits.clear();
    for (char c : sci.substr(0, e))
      if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }

  std::string out = v < 0 ? "-" : "";
  if (exponent >= 7 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    // 8000 has the digit 8 and exponent 3, so three zeros follow; 12.5 has digits 125 and exponent
    // 1, so the point comes after two.
    const auto wholeDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= wholeDigits) {
      out += digits + std::string(wholeDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    }
  }
  return out;
}

}  // namespace settings
