#include "records/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

#include "records/write_fault.h"

namespace settings {
namespace {

// A step a test makes fail fails as a full disk would.
bool failsHere(WriteStep step) {
  if (!fails(step)) return false;
  errno = ENOSPC;
  return true;
}

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void say(std::string* why, const std::string& text) {
  if (why) *why = text;
}

// A new, empty file beside `base` that no one else has: O_EXCL never follows a planted link.
int createUnique(const std::string& base, std::string& name) {
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = base + ".~" + std::to_string(pick() % 1000000u);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  if (failsHere(WriteStep::Write)) {
    // A write cut short: half the text reaches the temporary file.
    const int saved = errno;
    (void)!::write(fd, bytes.data(), bytes.size() / 2);
    errno = saved;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* why) {
  std::string temp;
  const int fd = failsHere(WriteStep::Create) ? -1 : createUnique(path, temp);
  if (fd < 0) {
    say(why, failed("cannot create a file in its folder"));
    return false;
  }
  // The new file keeps the old one's permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);
  std::string problem;
  bool ok = writeAll(fd, bytes);
  if (!ok) problem = failed("writing");
  if (ok && (failsHere(WriteStep::Flush) || ::fsync(fd) != 0)) ok = (problem = failed("flushing to the disk"), false);
  if ((::close(fd) != 0 || failsHere(WriteStep::Close)) && ok) ok = (problem = failed("closing"), false);
  if (ok && (failsHere(WriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0))
    ok = (problem = failed("putting the new file in place"), false);
  if (!ok) {
    ::unlink(temp.c_str());
    say(why, problem);
    return false;
  }
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (!failsHere(WriteStep::FlushFolder)) ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool createNewFile(const std::string& path, std::string_view bytes, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    say(why, failed("cannot create it"));
    return false;
  }
  std::string problem;
  bool ok = writeAll(fd, bytes);
  if (!ok) problem = failed("writing");
  if (ok && ::fsync(fd) != 0) ok = (problem = failed("flushing to the disk"), false);
  if (::close(fd) != 0 && ok) ok = (problem = failed("closing"), false);
  if (!ok) {
    ::unlink(path.c_str());
    say(why, problem);
  }
  return ok;
}

ReadResult readRegularFile(const std::string& path, std::size_t limit) {
  ReadResult r;
  // Non-blocking, so that a pipe named like the file cannot hold the start-up in open().
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.kind = errno == ENOENT ? ReadKind::Missing : ReadKind::Unreadable;
    r.why = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.kind = ReadKind::NotRegular;
    r.why = "not a regular file";
    ::close(fd);
    return r;
  }
  r.kind = ReadKind::Read;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.kind = ReadKind::Unreadable;
      r.why = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    if (r.bytes.size() + static_cast<std::size_t>(n) > limit) {
      r.kind = ReadKind::TooLarge;
      r.why = "larger than " + std::to_string(limit) + " bytes";
      break;
    }
    r.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (r.kind != ReadKind::Read) r.bytes.clear();
  return r;
}

std::string linkTarget(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows; a loop ends at the last one looked at.
  for (int hop = 0; hop < 40; ++hop) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
    if (n < 0) break;
    const std::string to(buf, static_cast<std::size_t>(n));
    at = !to.empty() && to.front() == '/' ? to : folderOf(at) + "/" + to;
  }
  return at;
}

bool madeReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool renameNoReplace(const std::string& from, const std::string& to) {
  // A hard link cannot replace anything; where links are not to be had, the check and the
  // rename are a moment apart, which only this program's own copies could race.
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
  if (errno == EEXIST || fileExists(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& folder, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) say(why, "cannot create its folder: " + ec.message());
  return !ec;
}

bool folderWritable(const std::string& folder) {
  std::string probe;
  const int fd = createUnique((folder.empty() ? std::string() : folder) + "/.zorkun50-probe", probe);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace settings
