#pragma once
// Files that are replaced whole or not at all: the new text goes to a temporary file in the
// same folder, is flushed to the disk and then renamed over the old one, so a failure or a
// crash at any moment leaves either the old file or the new one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

enum class WriteStep { Create, Write, Flush, Close, Rename, FlushFolder };

// Tests make a chosen step fail, to show what each failure leaves behind; null in the program.
using WriteFault = std::function<bool(WriteStep)>;
void setWriteFault(WriteFault fault);

// Replaces (or creates) the file at `path` with `bytes`; false, with the old file untouched,
// when any step fails.
bool replaceFile(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// Whether a file can be created in `folder`, found by creating one and removing it again:
// permission bits alone say nothing about a read-only disk or a folder that is not one.
bool folderWritable(const std::string& folder);

}  // namespace settings
