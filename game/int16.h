#pragma once
// 16-bit arithmetic of the game. A value that would leave -32768..32767 stops at the edge
// instead of wrapping round to the other sign.
#include <cmath>
#include <cstdint>
#include <limits>

inline std::int16_t clampInt16(double v) {
  if (std::isnan(v)) return 0;
  if (v <= std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  if (v >= std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

// A float stored into a 16-bit field: to the nearest integer, ties to even.
inline std::int16_t roundInt16(double v) { return clampInt16(std::nearbyint(v)); }

// Adds one to a counter.
inline void increment(std::int16_t& counter) { counter = clampInt16(counter + 1.0); }
