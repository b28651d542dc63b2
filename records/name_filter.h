#pragma once
// What may be typed or pasted into a leaderboard name box.
#include <string>

namespace settings {

// The text to keep of `proposed`: line breaks, tabs and other control characters become
// blanks, and a character the settings file's code page cannot hold is left out, so the table
// shows exactly what the file will keep.
std::string keepTypedName(const std::string& proposed, const std::string& current);

}  // namespace settings
