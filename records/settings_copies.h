#pragma once
// Copies of settings files that a start-up discards, and the leftovers of saves cut short.
#include <string>
#include <string_view>

namespace settings {

// Keeps `bytes`, the contents of the file at `path`, as a new numbered copy beside it:
// PATH.bak, PATH.bak.2, ... up to PATH.bak.10, the oldest first. A copy is never overwritten;
// with ten there, the oldest goes. False, with `why`, when the copy could not be made.
bool keepCopy(const std::string& path, std::string_view bytes, std::string* why);

// The name of copy `number` (1 to 10) of `path`: 1 is the oldest kept.
std::string copyName(const std::string& path, int number);
inline constexpr int kMostCopies = 10;

// Removes the temporary files that saves of `path` cut short by a crash left beside it.
void removeStaleTemporaries(const std::string& path);

}  // namespace settings
