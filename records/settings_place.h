#pragma once
// Where the settings file is read from and written to.
#include <string>

#include "toolkit/services.h"

namespace settings {

// The file lives next to the program. Where that folder cannot be written, it lives in the
// per-user configuration folder, and a file left next to the program is read once from there.
// A file of this name in the program's folder marks an installed copy, whose folder is shared.
inline constexpr const char* kSharedFolderMark = "zorkun50.shared";

struct Place {
  std::string readFrom;
  std::string writeTo;
};
Place placeOf(tk::Services& services);

}  // namespace settings
