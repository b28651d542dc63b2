// Files replaced whole on Windows: the same steps as elsewhere through the system's own calls,
// with wide-character paths (the program's folder may have any letters in its name), binary
// bytes, and a move that replaces the old file, since rename() there refuses to.
#include <windows.h>

#include <filesystem>
#include <random>

#include "records/safe_file.h"
#include "records/write_fault.h"
#include "toolkit/utf8_path.h"

namespace settings {
namespace {

std::wstring wide(const std::string& utf8) { return tk::pathOf(utf8).native(); }

// A step a test makes fail fails as a full disk would.
bool failsHere(WriteStep step) {
  if (!fails(step)) return false;
  ::SetLastError(ERROR_DISK_FULL);
  return true;
}

// The system's words for the last error.
std::string lastError() {
  const DWORD code = ::GetLastError();
  wchar_t* text = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said = text ? tk::utf8Of(std::filesystem::path(text)) : "error " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.')) said.pop_back();
  return said;
}

void say(std::string* why, const char* what) {
  if (why) *why = std::string(what) + ": " + lastError();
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
  if (failsHere(WriteStep::Write)) {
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

// The folder part of a path: Windows takes either separator.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + (slash == 0 || (slash == 2 && path[1] == ':') ? 1 : 0));
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* why) {
  std::string temp;
  const HANDLE h = failsHere(WriteStep::Create) ? INVALID_HANDLE_VALUE : createUnique(path, temp, 0);
  if (h == INVALID_HANDLE_VALUE) {
    say(why, "cannot create a file in its folder");
    return false;
  }
  const char* problem = nullptr;
  bool ok = writeAll(h, bytes);
  if (!ok) problem = "writing";
  if (ok && (failsHere(WriteStep::Flush) || !::FlushFileBuffers(h))) ok = (problem = "flushing to the disk", false);
  if ((!::CloseHandle(h) || failsHere(WriteStep::Close)) && ok) ok = (problem = "closing", false);
  // Write-through: the move has reached the disk when the call returns.
  if (ok && (failsHere(WriteStep::Rename) || !::MoveFileExW(wide(temp).c_str(), wide(path).c_str(),
                                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)))
    ok = (problem = "putting the new file in place", false);
  if (!ok) {
    say(why, problem);
    ::DeleteFileW(wide(temp).c_str());
    return false;
  }
  // The folder's own entry, where the file system lets a folder be flushed; the new file is in
  // place either way.
  if (!failsHere(WriteStep::FlushFolder)) {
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

bool createNewFile(const std::string& path, std::string_view bytes, std::string* why) {
  const HANDLE h =
      ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    say(why, "cannot create it");
    return false;
  }
  const char* problem = nullptr;
  bool ok = writeAll(h, bytes);
  if (!ok) problem = "writing";
  if (ok && !::FlushFileBuffers(h)) ok = (problem = "flushing to the disk", false);
  if (!::CloseHandle(h) && ok) ok = (problem = "closing", false);
  if (!ok) {
    say(why, problem);
    ::DeleteFileW(wide(path).c_str());
  }
  return ok;
}

ReadResult readRegularFile(const std::string& path, std::size_t limit) {
  ReadResult r;
  // Others may go on reading, writing or replacing it meanwhile, as on any other system.
  const HANDLE h =
      ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    r.why = lastError();
    r.kind = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ReadKind::Missing : ReadKind::Unreadable;
    return r;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    r.kind = ReadKind::NotRegular;
    r.why = "not a regular file";
    ::CloseHandle(h);
    return r;
  }
  r.kind = ReadKind::Read;
  char buf[4096];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      r.kind = ReadKind::Unreadable;
      r.why = lastError();
      break;
    }
    if (n == 0) break;
    if (r.bytes.size() + n > limit) {
      r.kind = ReadKind::TooLarge;
      r.why = "larger than " + std::to_string(limit) + " bytes";
      break;
    }
    r.bytes.append(buf, n);
  }
  ::CloseHandle(h);
  if (r.kind != ReadKind::Read) r.bytes.clear();
  return r;
}

std::string linkTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(tk::pathOf(at), ec)) break;
    const std::filesystem::path to = std::filesystem::read_symlink(tk::pathOf(at), ec);
    if (ec) break;
    at = to.is_absolute() ? tk::utf8Of(to) : folderOf(at) + "\\" + tk::utf8Of(to);
  }
  return at;
}

bool madeReadOnly(const std::string& path) {
  const DWORD a = ::GetFileAttributesW(wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY);
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(tk::pathOf(folder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(tk::utf8Of(it->path().filename()));
  return names;
}

bool removeFile(const std::string& path) { return ::DeleteFileW(wide(path).c_str()) != 0; }

// Without MOVEFILE_REPLACE_EXISTING a move never replaces a file.
bool renameNoReplace(const std::string& from, const std::string& to) {
  return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool fileExists(const std::string& path) { return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool makeFolders(const std::string& folder, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(tk::pathOf(folder), ec);
  if (ec && why) *why = "cannot create its folder: " + ec.message();
  return !ec;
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
