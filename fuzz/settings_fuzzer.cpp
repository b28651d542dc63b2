// Any bytes as a settings file or as a number: reading never fails, and what is read survives
// being written out and read again.
#include <cstdint>
#include <cstdlib>

#include "fuzz/settings_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!settings::survivesRoundTrip({reinterpret_cast<const char*>(data), size})) std::abort();
  return 0;
}
