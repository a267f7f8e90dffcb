// File faults from outside the program, run against the real binary: a file size limit, FIFOs
// and sockets under the program's names, full file systems, links planted by other users, a
// name with line breaks. After each: the terminal put back and the directory as it must be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/file_links.h"
#include "support/tmpfs_mount.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::PrintTo;
using testsupport::ReadFile;
using Names = std::vector<std::string>;

constexpr uid_t kOther = 65534;
const std::string kOldTdt = "TDT\r\nalt\r\n";

// The fixture directory of one case, and what the case set up in it to look at afterwards.
class Scene {
 public:
  explicit Scene(fs::path dir) : dir_(std::move(dir)) {}
  ~Scene() {
    if (fifo_ >= 0) ::close(fifo_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const fs::path& Dir() const { return dir_; }
  fs::path operator/(const char* name) const { return dir_ / name; }

  // A FIFO at `name` that the test holds open for reading and writing, with `bytes` waiting
  // in it: a program that opened it would find a writer and a reader, and block in its read.
  void Fifo(const char* name, std::string_view bytes) {
    fs::remove(dir_ / name);
    ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0644), 0);
    fifo_ = ::open((dir_ / name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo_, 0);
    ASSERT_EQ(::write(fifo_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What waits in the FIFO now.
  std::string FifoContent() const {
    std::string content(4096, '\0');
    const ssize_t n = ::read(fifo_, content.data(), content.size());
    content.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return content;
  }

  // A Unix socket bound at `name`.
  void Socket(const char* name) {
    fs::remove(dir_ / name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir_ / name).string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }

  // `name` as a link to `target`, owned by `owner` (the test's user when unset).
  void Link(const char* target, const char* name, std::optional<uid_t> owner = std::nullopt) {
    testsupport::Link(target, dir_ / name, owner);
  }

  // The inode of `name` now, to tell afterwards whether it was replaced.
  void RememberInode(const char* name) { inode_ = testsupport::Inode(dir_ / name); }
  ino_t RememberedInode() const { return inode_; }

 private:
  fs::path dir_;
  int fifo_ = -1;
  ino_t inode_ = 0;
};

enum class Needs { kNothing, kRoot, kMount };

struct Fault {
  const char* name;
  // Sets the fault up; drucker.dat holds Numbered(3) already (a case may put something else
  // there).
  std::function<void(Scene&)> prepare;
  std::vector<testsupport::PtyOptions::Limit> limits;
  bool enter;  // the list comes up and Enter is pressed
  ExitStatus status;
  std::string error_line;  // "Runtime error NNN at LOCATION.", empty: none
  Names entries;           // the directory afterwards
  std::function<void(const Scene&, ProgramRun&)> check;
  Needs needs = Needs::kNothing;
  std::string mount_options = {};  // Needs::kMount: the case's directory is a tmpfs with these
};

// drucker.dat as it was: the same kind of file, and the same bytes or link.
struct Snapshot {
  fs::file_type type;
  std::string content;

  static Snapshot Of(const fs::path& p) {
    const fs::file_type type = fs::symlink_status(p).type();
    if (type == fs::file_type::regular) return {type, ReadFile(p)};
    if (type == fs::file_type::symlink) return {type, fs::read_symlink(p).string()};
    return {type, ""};
  }
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class FileFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(FileFaults, EndAsTheyMustAndPutTheTerminalBack) {
  const Fault& f = GetParam();
  if (f.needs == Needs::kRoot && ::geteuid() != 0) {
    GTEST_SKIP() << "needs root: files and links of another user are made with chown and lchown";
  }
  std::optional<TempDir> temp;
  std::unique_ptr<testsupport::TmpfsMount> mount;
  if (f.needs == Needs::kMount) {
    mount = std::make_unique<testsupport::TmpfsMount>(f.mount_options);
    if (!mount->Mounted()) GTEST_SKIP() << "no tmpfs to fill: " << mount->Refusal();
  } else {
    temp.emplace();
  }
  const fs::path dir = mount ? mount->path() : temp->path();
  WriteFile(dir / "drucker.dat", Collection(Numbered(3)));
  Scene scene(dir);
  f.prepare(scene);
  if (HasFatalFailure()) return;
  const Snapshot dat = Snapshot::Of(dir / "drucker.dat");

  auto options = Options(dir);
  options.limits = f.limits;
  ProgramRun run(options);
  if (f.enter) {
    ASSERT_TRUE(run.WaitForList());
    run.Keys(key::kEnter);
  }
  EXPECT_EQ(run.End(), f.status);

  if (f.error_line.empty()) {
    EXPECT_EQ(run.Pty().Output().find("Runtime error"), std::string::npos) << run.Pty().Output();
  } else {
    EXPECT_NE(run.Pty().Output().find(f.error_line + "\r\n"), std::string::npos)
        << run.Pty().Output();
    EXPECT_TRUE(run.Mentions(f.error_line));
  }
  EXPECT_EQ(Entries(dir), f.entries);
  EXPECT_TRUE(Snapshot::Of(dir / "drucker.dat") == dat) << "drucker.dat changed";
  if (f.check) f.check(scene, run);
  run.ExpectTerminalPutBack();
}

void OldTdt(Scene& s) {
  WriteFile(s / "drucker.tdt", kOldTdt);
}
void OldTdtKept(const Scene& s, ProgramRun&) {
  EXPECT_EQ(ReadFile(s / "drucker.tdt"), kOldTdt);
}
// An old drucker.tdt with this owner, group and mode, and the check that the new text replaced
// it (another inode) and kept all three.
std::function<void(Scene&)> OldTdtOf(uid_t uid, gid_t gid, mode_t mode) {
  return [=](Scene& s) {
    OldTdt(s);
    ASSERT_EQ(::chown((s / "drucker.tdt").c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod((s / "drucker.tdt").c_str(), mode), 0);
    s.RememberInode("drucker.tdt");
  };
}
std::function<void(const Scene&, ProgramRun&)> ReplacedKeeping(uid_t uid, gid_t gid, mode_t mode) {
  return [=](const Scene& s, ProgramRun&) {
    EXPECT_TRUE(testsupport::HoldsTdtOf(s / "drucker.tdt", Numbered(3)[0]));
    EXPECT_NE(testsupport::Inode(s / "drucker.tdt"), s.RememberedInode()) << "written in place";
    struct stat st {};
    ASSERT_EQ(::stat((s / "drucker.tdt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, mode);
  };
}
const Names kDatAndTdt = {"drucker.dat", "drucker.tdt"};
const ExitStatus kNormalEnd = ExitStatus::Exited(0);

const testsupport::Record kBrokenName = testsupport::Record().Name("Zeile\r\nNeu");

const Fault kFaults[] = {
    // A file size limit makes the write fail (EFBIG) instead of killing the program.
    {"FileSizeLimitZero",
     OldTdt,
     {{RLIMIT_FSIZE, 0}},
     true,
     ExitStatus::Exited(101),
     "Runtime error 101 at write drucker.tdt.",
     kDatAndTdt,
     OldTdtKept},
    {"FileSizeLimitInsideTheText",
     OldTdt,
     {{RLIMIT_FSIZE, 300}},
     true,
     ExitStatus::Exited(101),
     "Runtime error 101 at write drucker.tdt.",
     kDatAndTdt,
     OldTdtKept},
    // FIFOs and sockets are refused at once and left as they were.
    {"DatIsAFifo",
     [](Scene& s) { s.Fifo("drucker.dat", "abc"); },
     {},
     false,
     ExitStatus::Exited(5),
     "Runtime error 005 at open drucker.dat.",
     Names{"drucker.dat"},
     [](const Scene& s, ProgramRun&) {
       EXPECT_TRUE(fs::is_fifo(s / "drucker.dat"));
       EXPECT_EQ(s.FifoContent(), "abc") << "the program read from the FIFO";
     }},
    {"TdtIsAFifo",
     [](Scene& s) { s.Fifo("drucker.tdt", ""); },
     {},
     true,
     ExitStatus::Exited(5),
     "Runtime error 005 at create drucker.tdt.",
     kDatAndTdt,
     [](const Scene& s, ProgramRun&) {
       EXPECT_TRUE(fs::is_fifo(s / "drucker.tdt"));
       EXPECT_EQ(s.FifoContent(), "") << "the program wrote into the FIFO";
     }},
    {"DatIsASocket",
     [](Scene& s) { s.Socket("drucker.dat"); },
     {},
     false,
     ExitStatus::Exited(5),
     "Runtime error 005 at open drucker.dat.",
     Names{"drucker.dat"},
     [](const Scene& s, ProgramRun&) { EXPECT_TRUE(fs::is_socket(s / "drucker.dat")); }},
    {"TdtIsASocket",
     [](Scene& s) { s.Socket("drucker.tdt"); },
     {},
     true,
     ExitStatus::Exited(5),
     "Runtime error 005 at create drucker.tdt.",
     kDatAndTdt,
     [](const Scene& s, ProgramRun&) { EXPECT_TRUE(fs::is_socket(s / "drucker.tdt")); }},
    // The user's own link to a character device is written through, as before.
    {"TdtLinksToDevNull",
     [](Scene& s) { s.Link("/dev/null", "drucker.tdt"); },
     {},
     true,
     kNormalEnd,
     "",
     kDatAndTdt,
     [](const Scene& s, ProgramRun&) {
       EXPECT_EQ(fs::read_symlink(s / "drucker.tdt"), "/dev/null");
     }},
    // A full inode table or disk: the old file stays whole, nothing is written in place.
    {"NoInodeForTheTemporaryFile",
     OldTdt,
     {},
     true,
     ExitStatus::Exited(101),
     "Runtime error 101 at create drucker.tdt.",
     kDatAndTdt,
     OldTdtKept,
     Needs::kMount,
     "nr_inodes=3,size=64k"},
    {"DiskFull",
     OldTdt,
     {},
     true,
     ExitStatus::Exited(101),
     "Runtime error 101 at write drucker.tdt.",
     kDatAndTdt,
     OldTdtKept,
     Needs::kMount,
     "size=8k"},
    // Links: followed only when they belong to the user or to the directory's owner.
    {"TdtIsAnotherUsersLink",
     [](Scene& s) {
       WriteFile(s / "ziel.tdt", kOldTdt);
       s.Link("ziel.tdt", "drucker.tdt", kOther);
     },
     {},
     true,
     ExitStatus::Exited(5),
     "Runtime error 005 at create drucker.tdt.",
     Names{"drucker.dat", "drucker.tdt", "ziel.tdt"},
     [](const Scene& s, ProgramRun&) {
       EXPECT_EQ(fs::read_symlink(s / "drucker.tdt"), "ziel.tdt");
       EXPECT_EQ(ReadFile(s / "ziel.tdt"), kOldTdt);
     },
     Needs::kRoot},
    {"TdtIsTheDirectoryOwnersLink",
     [](Scene& s) {
       WriteFile(s / "ziel.tdt", kOldTdt);
       s.Link("ziel.tdt", "drucker.tdt", kOther);
       ASSERT_EQ(::chown(s.Dir().c_str(), kOther, kOther), 0);
       s.RememberInode("ziel.tdt");
     },
     {},
     true,
     kNormalEnd,
     "",
     Names{"drucker.dat", "drucker.tdt", "ziel.tdt"},
     [](const Scene& s, ProgramRun&) {
       EXPECT_EQ(fs::read_symlink(s / "drucker.tdt"), "ziel.tdt");
       EXPECT_TRUE(testsupport::HoldsTdtOf(s / "ziel.tdt", Numbered(3)[0]));
       EXPECT_NE(testsupport::Inode(s / "ziel.tdt"), s.RememberedInode()) << "written in place";
     },
     Needs::kRoot},
    {"TdtLinkChainThroughAnotherUsersLink",
     [](Scene& s) {
       WriteFile(s / "ziel.tdt", kOldTdt);
       s.Link("mitte", "drucker.tdt");
       s.Link("ziel.tdt", "mitte", kOther);
     },
     {},
     true,
     ExitStatus::Exited(5),
     "Runtime error 005 at create drucker.tdt.",
     Names{"drucker.dat", "drucker.tdt", "mitte", "ziel.tdt"},
     [](const Scene& s, ProgramRun&) { EXPECT_EQ(ReadFile(s / "ziel.tdt"), kOldTdt); },
     Needs::kRoot},
    {"DatIsAnotherUsersLink",
     [](Scene& s) {
       fs::rename(s / "drucker.dat", s / "echt.dat");
       s.Link("echt.dat", "drucker.dat", kOther);
     },
     {},
     false,
     ExitStatus::Exited(5),
     "Runtime error 005 at open drucker.dat.",
     Names{"drucker.dat", "echt.dat"},
     nullptr,
     Needs::kRoot},
    // The replacement keeps owner, group and mode (root may give them all).
    {"AnotherUsersFileKeepsItsOwner",
     OldTdtOf(kOther, kOther, 0640),
     {},
     true,
     kNormalEnd,
     "",
     kDatAndTdt,
     ReplacedKeeping(kOther, kOther, 0640),
     Needs::kRoot},
    {"OwnFileKeepsItsGroup",
     OldTdtOf(0, kOther, 0664),
     {},
     true,
     kNormalEnd,
     "",
     kDatAndTdt,
     ReplacedKeeping(0, kOther, 0664),
     Needs::kRoot},
    // A name's line breaks cannot add lines to drucker.tdt; the list shows them as glyphs.
    {"NameWithLineBreaks",
     [](Scene& s) { WriteFile(s / "drucker.dat", Collection({kBrokenName})); },
     {},
     true,
     kNormalEnd,
     "",
     kDatAndTdt,
     [](const Scene& s, ProgramRun& run) {
       EXPECT_TRUE(testsupport::HoldsTdtOf(s / "drucker.tdt", kBrokenName));
       EXPECT_NE(ReadFile(s / "drucker.tdt").find("\r\nN) Zeile  Neu\r\n"), std::string::npos);
       EXPECT_NE(run.Pty().Output().find("Zeile\u266a\u25d9Neu"), std::string::npos);
     }},
};

INSTANTIATE_TEST_SUITE_P(E2e, FileFaults, ::testing::ValuesIn(kFaults), CaseName());

}  // namespace
}  // namespace e2e
