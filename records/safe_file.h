#pragma once
// Files that are replaced whole or not at all: the new text goes to a temporary file in the
// same folder, is flushed to the disk and then renamed over the old one, so a failure or a
// crash at any moment leaves either the old file or the new one. Every call that touches the
// system lives in safe_file.cpp, so another platform replaces that one file.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

enum class WriteStep { Create, Write, Flush, Close, Rename, FlushFolder };

// Tests make a chosen step fail, to show what each failure leaves behind; null in the program.
using WriteFault = std::function<bool(WriteStep)>;
void setWriteFault(WriteFault fault);

// Replaces (or creates) the file at `path` with `bytes`, keeping the mode of the file it
// replaces; false, with the old file untouched and `why` saying what failed, when any step fails.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// Creates the file at `path`, which must not exist yet, with `bytes`: never overwrites.
bool createNewFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);

enum class ReadKind { Read, Missing, NotRegular, TooLarge, Unreadable };
struct ReadResult {
  ReadKind kind = ReadKind::Missing;
  std::string bytes;
  std::string why;  // what stopped the reading, in the system's words
};
// A regular file of at most `limit` bytes, read whole. A pipe, a device or a folder is never
// opened for reading in a way that could wait.
ReadResult readRegularFile(const std::string& path, std::size_t limit);

// The file a chain of symbolic links ends at, or `path` itself when it is no link; a link
// whose target is missing gives that target, so writing creates it.
std::string linkTarget(const std::string& path);

// Whether the file at `path` (after links) exists with no write permission at all: the user
// made it read-only. The bits are what counts, so it holds for root as well.
bool madeReadOnly(const std::string& path);

// The names in `folder` (none when it cannot be listed), and removing one.
std::vector<std::string> namesInFolder(const std::string& folder);
bool removeFile(const std::string& path);
// Renames without ever replacing a file at `to`.
bool renameNoReplace(const std::string& from, const std::string& to);
bool fileExists(const std::string& path);
// Makes the folder and those above it; false with `why` when it cannot.
bool makeFolders(const std::string& folder, std::string* why = nullptr);

// Whether a file can be created in `folder`, found by creating one and removing it again:
// permission bits alone say nothing about a read-only disk or a folder that is not one.
bool folderWritable(const std::string& folder);

// The folder part of a path, "." for a bare name.
std::string folderOf(const std::string& path);

}  // namespace settings
