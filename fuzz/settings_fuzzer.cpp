// Any bytes as a settings file or as a number: reading never fails, what is read survives being
// written out and read again, and a start-up with it places the window on the screen.
#include <cstdint>
#include <cstdlib>

#include "fuzz/settings_round_trip.h"
#include "fuzz/startup_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes{reinterpret_cast<const char*>(data), size};
  if (!settings::survivesRoundTrip(bytes)) std::abort();
  if (!settings::startsOnTheDesktop(bytes)) std::abort();
  return 0;
}
