#pragma once
// One running copy per settings file. The first copy to start takes a lock beside the file
// and listens on a local socket; a second start on the same file finds the lock taken, asks
// the first copy over the socket to bring its window to the front, and ends. The kernel drops
// the lock of a copy that dies, so its lock file is simply taken over.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tk::qt {

class FrontEnd;

// Brings every window the front end shows to the front, restoring a minimised one.
void bringToFront(FrontEnd& frontEnd);

class SingleInstance : public QObject {
 public:
  // `lockPath` is the lock file, beside the settings file it guards.
  explicit SingleInstance(const std::string& lockPath);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Whether this copy owns the settings file. A lock that cannot be taken at all (a folder
  // that cannot hold one) leaves the copy on its own, as before there were locks.
  bool owned() const { return owned_; }
  // From a copy that does not own the file: asks the owner to show its window. False when the
  // owner does not answer.
  bool askOwnerToRaise();

  // Runs in the owner whenever another start asks for its window.
  std::function<void()> onRaiseRequest;

  // The socket's path for a lock file: in the user's runtime folder, named after the lock.
  static std::string socketPathFor(const std::string& lockPath);

 private:
  void listen();
  void accept();

  bool owned_ = true;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tk::qt
