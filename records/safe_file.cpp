#include "records/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "records/write_fault.h"

namespace settings {
namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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
  if (fails(WriteStep::Write)) {
    // A write cut short: half the text reaches the temporary file.
    (void)!::write(fd, bytes.data(), bytes.size() / 2);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
  std::string temp;
  const int fd = fails(WriteStep::Create) ? -1 : createUnique(path, temp);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  ok = ok && !fails(WriteStep::Flush) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0 && !fails(WriteStep::Close);
  ok = ok && closed;
  ok = ok && !fails(WriteStep::Rename) && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (!fails(WriteStep::FlushFolder)) ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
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
