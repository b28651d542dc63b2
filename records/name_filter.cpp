/*
 * Walks the proposed text one UTF-8 character at a time, copying accepted characters as their
 * original bytes.
 */
#include "records/name_filter.h"

#include "records/cp1251.h"

namespace settings {
namespace {

bool breaksOrControls(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string keepTypedName(const std::string& proposed, const std::string&) {
  std::string kept;
  kept.reserve(proposed.size());
  std::size_t i = 0;
  while (i < proposed.size()) {
    const std::size_t from = i;
    char32_t c = 0;
    // A broken sequence is dropped; nextChar has already moved i one byte on, so the loop still
    // ends.
    if (!cp1251::nextChar(proposed, i, c)) continue;
    // Tested before holds, because the code page has a byte for tab too.
    if (breaksOrControls(c))
      kept += ' ';
    else if (cp1251::holds(c))
      kept.append(proposed, from, i - from);
  }
  return kept;
}

}  // namespace settings
