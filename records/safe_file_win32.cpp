// Files replaced whole on Windows: the same steps as elsewhere through the system's own calls,
// with wide-character paths (the program's folder may have any letters in its name), binary
// bytes, and a move that replaces the old file, since rename() there refuses to.
#include <windows.h>

#include <random>

#include "records/safe_file.h"
#include "records/write_fault.h"
#include "toolkit/utf8_path.h"

namespace settings {
namespace {

std::wstring wide(const std::string& utf8) { return tk::pathOf(utf8).native(); }

// The folder part of a path: Windows takes either separator.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + (slash == 0 || (slash == 2 && path[1] == ':') ? 1 : 0));
}

// A new, empty file beside `base` that no one else has: CREATE_NEW never opens one that exists.
HANDLE createUnique(const std::string& base, std::string& name, DWORD flags) {
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = base + ".~" + std::to_string(pick() % 1000000u);
    const HANDLE h = ::CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE h, std::string_view bytes) {
  if (fails(WriteStep::Write)) {
    // A write cut short: half the text reaches the temporary file.
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size() / 2), &written, nullptr);
    return false;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
  std::string temp;
  const HANDLE h = fails(WriteStep::Create) ? INVALID_HANDLE_VALUE : createUnique(path, temp, 0);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = writeAll(h, bytes);
  ok = ok && !fails(WriteStep::Flush) && ::FlushFileBuffers(h);
  const bool closed = ::CloseHandle(h) && !fails(WriteStep::Close);
  ok = ok && closed;
  // Write-through: the move has reached the disk when the call returns.
  ok = ok && !fails(WriteStep::Rename) &&
       ::MoveFileExW(wide(temp).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    ::DeleteFileW(wide(temp).c_str());
    return false;
  }
  // The folder's own entry, where the file system lets a folder be flushed; the new file is in
  // place either way.
  if (!fails(WriteStep::FlushFolder)) {
    const HANDLE dir = ::CreateFileW(wide(folderOf(path)).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir != INVALID_HANDLE_VALUE) {
      ::FlushFileBuffers(dir);
      ::CloseHandle(dir);
    }
  }
  return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  // Others may go on reading, writing or replacing it meanwhile, as on any other system.
  const HANDLE h =
      ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buf[4096];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      ::CloseHandle(h);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, n);
  }
  ::CloseHandle(h);
  return bytes;
}

bool folderWritable(const std::string& folder) {
  // The probe goes away with its handle, even if the program is killed while it holds it.
  std::string probe;
  const HANDLE h = createUnique(folder + "\\.zorkun50-probe", probe, FILE_FLAG_DELETE_ON_CLOSE);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

}  // namespace settings
