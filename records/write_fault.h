#pragma once
// The step a test has made fail, shared by the file code of every system.
#include "records/safe_file.h"

namespace settings {

// Whether the test's fault says `step` fails; never in the program.
bool fails(WriteStep step);

}  // namespace settings
