// Random whole numbers for the spawner.
#include <cmath>

#include "app/form1.h"
#include "game/int16.h"
#include "toolkit/services.h"

std::int16_t Form1::RandomBetween(std::int16_t low, std::int16_t high) {
  services().randomize(services().timeOfDay());
  double r = services().rnd();
  int n = static_cast<std::int16_t>(high - low + 1);
  // n * r is formed exactly in double, so the floor never reaches high + 1.
  return roundInt16(std::floor(n * r) + low);
}

std::int16_t Form1::RandomSign() {
  services().randomize(services().timeOfDay());
  double r = services().rnd();
  return std::floor(2 * r) == 0 ? 1 : -1;
}
