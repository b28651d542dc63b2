#pragma once
// The program's random source: uniform numbers in [0, 1). Reseeding mixes the seed into the
// current state instead of replacing it, so reseeding with an unchanged clock reading never
// repeats the draws that came before.
#include <bit>
#include <cstdint>

namespace tk {

class RandomGenerator {
 public:
  void randomize(double seed) {
    state_ ^= mix(std::bit_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull);
    next();
  }
  double rnd() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  static std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return mix(state_);
  }
  std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

}  // namespace tk
