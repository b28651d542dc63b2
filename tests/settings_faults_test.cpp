// The settings file under every fault a real disk can show: copies of discarded files, saves
// that fail, pipes and oversized files, leftovers of crashed saves, links and modes. Each case
// looks at what the file, its copies and standard error hold afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "records/safe_file.h"
#include "tests/file_bytes.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace {

namespace fs = std::filesystem;

const std::string kHead = "[General]\r\nApplication=ZORKUN50 V2.3\r\n";

unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file this version reads, with a won row and a moved window to tell it by: Иван, in
// Windows-1251, won row 1.
std::string ownFile() {
  return kHead +
         "MeLeft=1500\r\nMeTop=1200\r\nMeWidth=9000\r\nMeHeight=7000\r\nCurName=\xC8\xE2\xE0\xED\r\n"
         "LiderName(1)=\xC8\xE2\xE0\xED\r\nLiderRat(1)=700\r\n";
}

// What is written to standard error while `body` runs, through a pipe: a limit on file sizes
// does not cut it short as it would a file.
std::string stderrOf(const std::function<void()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return "(no pipe)";
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(ends[1], 2);
  ::close(ends[1]);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string said;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(ends[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<std::size_t>(n));
  ::close(ends[0]);
  return said;
}

struct SettingsFaults : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Form1> form;

  void TearDown() override { settings::setWriteFault(nullptr); }

  std::string folder() const { return services.info.folder; }
  std::string ini() const { return folder() + "/ZORKUN50.INI"; }
  std::string file() const { return bytesOf(ini()).value_or("(no file)"); }

  // Starts the program, and returns what it said on standard error.
  std::string start() {
    return stderrOf([&] {
      form = std::make_unique<Form1>(app);
      form->load();
      form->show();
    });
  }
  std::string close() {
    bool unloaded = false;
    std::string said = stderrOf([&] { unloaded = form->unload(); });
    EXPECT_TRUE(unloaded);
    form.reset();
    return said;
  }
};

// --- copies of a discarded file --------------------------------------------------------------

TEST_F(SettingsFaults, EveryDiscardedFileKeepsACopyOfItsOwnAndNoCopyIsOverwritten) {
  const std::string old = "[General]\r\nApplication=ZORKUN50 V2.2\r\nLiderName(1)=Old\r\nLiderRat(1)=900\r\n";
  const std::string twoLines = "[General]\r\nsomething else\r\n";
  writeBytes(ini(), old);
  start();
  close();
  writeBytes(ini(), twoLines);
  start();
  EXPECT_EQ(bytesOf(ini() + ".bak"), old) << "the first copy stays as it was";
  EXPECT_EQ(bytesOf(ini() + ".bak.2"), twoLines);
  EXPECT_TRUE(contains(file(), "Application=ZORKUN50 V2.3"));
  close();

  // Twelve discards in all: the ten newest stay, numbered oldest first.
  for (int k = 3; k <= 12; ++k) {
    writeBytes(ini(), "[General]\r\nApplication=ZORKUN50 V" + std::to_string(k) + "\r\n");
    start();
    close();
  }
  EXPECT_EQ(bytesOf(ini() + ".bak"), "[General]\r\nApplication=ZORKUN50 V3\r\n");
  EXPECT_EQ(bytesOf(ini() + ".bak.10"), "[General]\r\nApplication=ZORKUN50 V12\r\n");
  int copies = 0;
  for (const auto& e : fs::directory_iterator(folder()))
    if (contains(e.path().filename().string(), ".bak")) ++copies;
  EXPECT_EQ(copies, 10);
}

TEST_F(SettingsFaults, WhereNoCopyCanBeMadeTheDiscardedFileIsNotReplaced) {
  // Every copy name is taken by something that cannot be removed or moved: folders.
  const std::string old = "[General]\r\nApplication=ZORKUN50 V2.2\r\nLiderName(1)=Old\r\n";
  writeBytes(ini(), old);
  fs::create_directory(ini() + ".bak");
  for (int n = 2; n <= 10; ++n) fs::create_directory(ini() + ".bak." + std::to_string(n));
  for (int n = 1; n <= 10; ++n) writeBytes((n == 1 ? ini() + ".bak" : ini() + ".bak." + std::to_string(n)) + "/x", "");
  const std::string said = start();
  EXPECT_EQ(file(), old);
  EXPECT_TRUE(contains(said, "no copy could be kept of the settings file " + ini())) << said;
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{3680, 2760, 8000, 6000})) << "the run has the defaults";
  const std::string atClose = close();
  EXPECT_EQ(file(), old);
  EXPECT_TRUE(contains(atClose, "were not saved")) << atClose;
}

// --- saves that fail say so ------------------------------------------------------------------

struct FailedSaveCase {
  const char* what;
  std::function<void(SettingsFaults&)> arrange;
  std::function<void()> undo;
  std::string said;  // part of what standard error holds
};

TEST_F(SettingsFaults, ASaveThatFailsSaysWhatWhereAndWhyAndLeavesTheOldFile) {
  const std::vector<FailedSaveCase> cases{
      {"a full disk",
       [](SettingsFaults&) {
         settings::setWriteFault([](settings::WriteStep s) { return s == settings::WriteStep::Write; });
       },
       [] { settings::setWriteFault(nullptr); }, "writing: No space left on device"},
      {"no room for the new file at all",
       [](SettingsFaults&) {
         settings::setWriteFault([](settings::WriteStep s) { return s == settings::WriteStep::Create; });
       },
       [] { settings::setWriteFault(nullptr); }, "cannot create a file in its folder: No space left on device"},
      {"a file-size limit below the file's size",
       [](SettingsFaults&) {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small{};
         ::getrlimit(RLIMIT_FSIZE, &small);
         small.rlim_cur = 100;
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       [] {
         rlimit back{};
         ::getrlimit(RLIMIT_FSIZE, &back);
         back.rlim_cur = back.rlim_max;
         ::setrlimit(RLIMIT_FSIZE, &back);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       "writing: File too large"},
      {"the file's folder is gone and a file stands where it was",
       [](SettingsFaults& t) {
         // An installed copy writes to the user's folder, here under a plain file.
         writeBytes(t.folder() + "/zorkun50.shared", "");
         writeBytes(t.folder() + "/../config-file", "");
         t.services.configFolder = t.folder() + "/../config-file/zorkun50";
       },
       [] {}, "cannot create its folder: Not a directory"},
  };
  for (const FailedSaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(ini(), ownFile());
    start();
    form->platformPlacement({2000, 1000, 9000, 7000});  // a move the save would keep
    c.arrange(*this);
    const std::string said = close();
    c.undo();
    EXPECT_EQ(file(), ownFile());
    EXPECT_TRUE(contains(said, "the settings could not be saved to ")) << said;
    EXPECT_TRUE(contains(said, "/ZORKUN50.INI: ")) << said;
    EXPECT_TRUE(contains(said, c.said)) << said;
    fs::remove(folder() + "/zorkun50.shared");
  }
}

// A file system that is really full: a small one mounted over the program's folder, where the
// test may mount one (as root, in a mount namespace of its own); skipped elsewhere.
TEST_F(SettingsFaults, ASaveToAFullFileSystemSaysSoAndLeavesTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string log = folder() + "/../full.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder().c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    writeBytes(ini(), ownFile());
    {
      // Fill what is left, a byte at a time at the end, until the disk says it is full.
      std::ofstream filler(folder() + "/filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    std::string said = start();
    form->platformPlacement({2000, 1000, 9000, 7000});
    said += close();
    said += file() == ownFile() ? "[the old file is as it was]" : "[the old file changed]";
    writeBytes(log, said);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string said = bytesOf(log).value_or("");
  EXPECT_TRUE(contains(said, "the settings could not be saved to " + ini() + ": writing: No space left on device"))
      << said;
  EXPECT_TRUE(contains(said, "[the old file is as it was]")) << said;
}

// --- files that are not read ----------------------------------------------------------------

// Runs `body` as a user who is not root, so that permission bits stop it: in a child process
// that drops to "nobody" when the tests run as root. False when that cannot be done here.
bool asOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return true;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    body();
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct UnreadCase {
  const char* what;
  std::function<void(const std::string& path)> make;
  std::string said;  // why, as standard error gives it
  bool needsOrdinaryUser = false;
};

TEST_F(SettingsFaults, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  const std::vector<UnreadCase> cases{
      {"a pipe, which would hold the start-up in open() for ever",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
      {"a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "not a regular file"},
      {"a file far larger than any settings file",
       [](const std::string& p) { writeBytes(p, ownFile() + std::string(2 << 20, ' ')); }, "larger than 1048576 bytes"},
      {"a file its user may not read",
       [](const std::string& p) {
         writeBytes(p, ownFile());
         ::chmod(p.c_str(), 0);
       },
       "Permission denied", true},
  };
  for (const UnreadCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(ini());
    c.make(ini());
    const auto before = fs::symlink_status(ini()).type();
    const std::optional<std::string> bytesBefore = fs::is_regular_file(ini()) ? bytesOf(ini()) : std::nullopt;
    const std::string log = folder() + "/../stderr.txt";
    fs::remove(log);
    auto run = [&] {
      // Standard error to a file, so that a child process can hand it back.
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
      const int saved = ::dup(2);
      ::dup2(fd, 2);
      {
        Form1 f(app);
        f.load();
        f.show();
        const bool centred = f.normalPlacement() == tk::Rect{3680, 2760, 8000, 6000};
        f.unload();
        if (!centred) std::fputs("the window did not open with the defaults\n", stderr);
      }
      ::dup2(saved, 2);
      ::close(saved);
      ::close(fd);
    };
    if (c.needsOrdinaryUser) {
      fs::permissions(folder(), fs::perms::all);  // the user could replace the file if the program chose to
      fs::permissions(folder() + "/..", fs::perms::all);
      if (!asOrdinaryUser(run)) {
        ADD_FAILURE() << "could not run as an ordinary user";
        continue;
      }
    } else {
      run();
    }
    const std::string said = bytesOf(log).value_or("");
    EXPECT_TRUE(contains(said, "the settings file " + ini() + " could not be read (" + c.said + ")")) << said;
    EXPECT_TRUE(contains(said, "this run's settings were not saved")) << said;
    EXPECT_FALSE(contains(said, "did not open with the defaults")) << said;
    EXPECT_EQ(fs::symlink_status(ini()).type(), before) << "the thing named like the file stays";
    if (bytesBefore) {
      ::chmod(ini().c_str(), 0644);
      EXPECT_EQ(bytesOf(ini()), bytesBefore);
    }
    EXPECT_FALSE(fs::exists(ini() + ".bak")) << "nothing was moved away";
  }
}

// --- leftovers of saves cut short ------------------------------------------------------------

TEST_F(SettingsFaults, StartUpRemovesOnlyThisProgramsOwnLeftoverTemporaries) {
  writeBytes(ini(), ownFile());
  for (const char* name : {"ZORKUN50.INI.~123456", "ZORKUN50.INI.~7", "ZORKUN50.INI.~abc", "ZORKUN50.INI.~1234567",
                           "OTHER.INI.~123456", "ZORKUN50.INI.bak"})
    writeBytes(folder() + "/" + name, "x");
  start();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"OTHER.INI.~123456", "ZORKUN50.INI", "ZORKUN50.INI.bak",
                                            "ZORKUN50.INI.~1234567", "ZORKUN50.INI.~abc"}));
}

// --- links and modes -------------------------------------------------------------------------

TEST_F(SettingsFaults, ALinkedFileIsReplacedWhereItLiesAndTheLinkStays) {
  const std::string data = folder() + "/../data";
  fs::create_directories(data + "/deeper");
  struct LinkCase {
    const char* what;
    std::string link, target;  // the link as written, and the file it ends at
  };
  const std::vector<LinkCase> cases{
      {"a relative link", "../data/real.ini", data + "/real.ini"},
      {"an absolute link", fs::absolute(data + "/abs.ini").string(), data + "/abs.ini"},
      {"a link to a link", "../data/hop.ini", data + "/deeper/end.ini"},
  };
  fs::create_symlink("deeper/end.ini", data + "/hop.ini");
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ini());
    writeBytes(c.target, ownFile());
    fs::create_symlink(c.link, ini());
    start();
    EXPECT_EQ(form->State.CurName, "Иван");
    form->platformPlacement({2500, 1000, 9000, 7000});
    close();
    EXPECT_TRUE(fs::is_symlink(ini()));
    EXPECT_EQ(fs::read_symlink(ini()).string(), c.link);
    EXPECT_TRUE(contains(bytesOf(c.target).value_or(""), "MeLeft=2500\r\n"));
    std::vector<std::string> besideTarget;
    for (const auto& e : fs::directory_iterator(fs::path(c.target).parent_path()))
      if (contains(e.path().filename().string(), ".~")) besideTarget.push_back(e.path().string());
    EXPECT_TRUE(besideTarget.empty());
  }

  // A link to a file not there yet: the first start creates the file it names.
  fs::remove(ini());
  fs::create_symlink("../data/new.ini", ini());
  start();
  close();
  EXPECT_TRUE(fs::is_symlink(ini()));
  EXPECT_TRUE(contains(bytesOf(data + "/new.ini").value_or(""), "Application=ZORKUN50 V2.3"));
}

TEST_F(SettingsFaults, AReadOnlyFileIsReadAndNeverWrittenAndAnyOtherKeepsItsMode) {
  struct ModeCase {
    unsigned mode;
    bool written;
  };
  for (ModeCase c : {ModeCase{0444, false}, ModeCase{0400, false}, ModeCase{0640, true}, ModeCase{0600, true}}) {
    SCOPED_TRACE(c.mode);
    fs::remove(ini());
    writeBytes(ini(), ownFile());
    ::chmod(ini().c_str(), c.mode);
    start();
    EXPECT_EQ(form->State.CurName, "Иван") << "read all the same";
    form->platformPlacement({2500, 1000, 9000, 7000});
    const std::string said = close();
    EXPECT_EQ(modeOf(ini()), c.mode);
    EXPECT_EQ(contains(file(), "MeLeft=2500\r\n"), c.written);
    if (!c.written) {
      EXPECT_EQ(file(), ownFile());
      EXPECT_TRUE(contains(said, "the settings file " + ini() + " is read-only: this run's settings were not saved"))
          << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(SettingsFaults, AProgramNameInCyrillicIsUpperCasedForTheFileName) {
  services.info.fileName = "игра-ёж";
  start();
  EXPECT_TRUE(fs::exists(folder() + "/ИГРА-ЁЖ.INI"));
  EXPECT_TRUE(contains(bytesOf(folder() + "/ИГРА-ЁЖ.INI").value_or(""), "Application=\xC8\xC3\xD0\xC0-\xA8\xC6 V2.3"));
}

}  // namespace
