#pragma once
// A folder made unable to take a new file for as long as the object lives, for root as well.
// Where the system gives no way to do that, holds() says so and the test is skipped.
#include <string>

#ifdef _WIN32

#include <filesystem>
#include <fstream>

#include "toolkit/utf8_path.h"

// Windows keeps who may add files in a folder's access list, which wine does not enforce:
// nothing is changed here, and holds() finds the folder still writable.
class Unwritable {
 public:
  explicit Unwritable(std::string folder) : folder_(std::move(folder)) {}
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  bool holds() const {
    const std::filesystem::path probe = tk::pathOf(folder_ + "/probe");
    if (!std::ofstream(probe)) return true;
    std::filesystem::remove(probe);
    return false;
  }

 private:
  std::string folder_;
};

#else

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class Unwritable {
 public:
  explicit Unwritable(std::string folder) : folder_(std::move(folder)) {
    if (::geteuid() != 0) {
      ::chmod(folder_.c_str(), 0555);
    } else {
      // Permission bits do not stop root; the immutable flag does, where the disk has it.
      const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
      }
      if (fd >= 0) ::close(fd);
    }
  }
  ~Unwritable() {
    if (immutable_) {
      const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    } else {
      ::chmod(folder_.c_str(), 0755);
    }
  }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;

  bool holds() const {
    const std::string probe = folder_ + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }

 private:
  std::string folder_;
  bool immutable_ = false;
};

#endif
