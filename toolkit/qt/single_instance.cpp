#include "toolkit/qt/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "toolkit/qt/form_window.h"
#include "toolkit/qt/front_end.h"

namespace tk::qt {
namespace {

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

}  // namespace

void bringToFront(FrontEnd& frontEnd) {
  for (Form* form : frontEnd.app().forms()) {
    FormWindow* w = frontEnd.window(*form);
    if (!w || !w->isVisible()) continue;
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
  }
}

std::string SingleInstance::socketPathFor(const std::string& lockPath) {
  // A socket's path is short (108 bytes): a hash of the lock's path names it.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : lockPath) hash = (hash ^ c) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "zorkun50-%u-%016llx.sock", static_cast<unsigned>(::getuid()),
                static_cast<unsigned long long>(hash));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && runtime[0] == '/' ? runtime : "/tmp";
  return folder + "/" + name;
}

SingleInstance::SingleInstance(const std::string& lockPath) : socketPath_(socketPathFor(lockPath)) {
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (lockFd_ < 0) return;  // no lock to be had here: nothing to coordinate with
  while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) owned_ = false;
    ::close(lockFd_);
    lockFd_ = -1;
    return;
  }
  listen();
}

SingleInstance::~SingleInstance() {
  notifier_.reset();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with it; the file stays for the next copy
}

void SingleInstance::listen() {
  sockaddr_un address{};
  if (!fillAddress(socketPath_, address)) return;
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return;
  // Holding the lock, this copy is the only one: a socket left there is a dead copy's.
  ::unlink(socketPath_.c_str());
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { accept(); });
}

void SingleInstance::accept() {
  bool asked = false;
  for (;;) {
    const int peer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    ::close(peer);  // a connection is the whole request
    asked = true;
  }
  if (asked && onRaiseRequest) onRaiseRequest();
}

bool SingleInstance::askOwnerToRaise() {
  sockaddr_un address{};
  if (!fillAddress(socketPath_, address)) return false;
  // The owner listens a moment after it takes the lock: a start right then tries again.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace tk::qt
