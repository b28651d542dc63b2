/*
 * Keeps one replaceable callback that decides which write steps fail; unset, none do.
 */
#include "records/write_fault.h"

namespace settings {
namespace {

WriteFault& fault() {
  static WriteFault f;
  return f;
}

}  // namespace

void setWriteFault(WriteFault f) { fault() = std::move(f); }

bool fails(WriteStep step) { return fault() && fault()(step); }

}  // namespace settings
