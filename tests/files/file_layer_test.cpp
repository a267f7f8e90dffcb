// The file layer: PC error numbers, and how a file is created, replaced, written in place or
// refused, with the old file kept whenever a replacement fails; streams named by the user.
#include "files/file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/drucker_fixture.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using converter::IoKind;
using converter::Named;
using converter::WriteCalls;
using testsupport::CaseName;
using testsupport::ExitStatus;
using testsupport::PrintTo;
using testsupport::ReadFile;
using testsupport::RunInChild;

// A relative name, so it is looked up in the working directory. The expected error lines below
// quote it exactly as it stands here.
constexpr const char* kTdt = "drucker.tdt";
const std::string kText = "TDT\r\nV) 1.00\r\n; new text\r\n";
// Far longer than kText: 5000 bytes against 26. A write in place that did not cut the file would
// leave 4974 old bytes behind the new text, and the comparison with kText would fail.
const std::string kOld = std::string(5000, 'o');

using Names = std::vector<std::string>;

// The number depends on the error and the operation together: EIO gives 100 on a read, 101 on a
// write and 5 on an open, while ENOENT gives 2 for both kinds listed.
struct Mapping {
  int err;
  IoKind kind;
  int pc;
};

TEST(PcErrorNumber, MapsSystemErrorsToPcNumbers) {
  const Mapping cases[] = {
      {ENOENT, IoKind::kOpen, 2},   {ENOENT, IoKind::kWrite, 2},      {ENXIO, IoKind::kOpen, 2},
      {ENOTDIR, IoKind::kOpen, 3},  {ENAMETOOLONG, IoKind::kOpen, 3}, {ELOOP, IoKind::kOpen, 3},
      {EMFILE, IoKind::kOpen, 4},   {ENFILE, IoKind::kOpen, 4},       {EACCES, IoKind::kOpen, 5},
      {EPERM, IoKind::kWrite, 5},   {EROFS, IoKind::kWrite, 5},       {EISDIR, IoKind::kRead, 5},
      {ETXTBSY, IoKind::kOpen, 5},  {ENOSPC, IoKind::kWrite, 101},    {EDQUOT, IoKind::kWrite, 101},
      {EFBIG, IoKind::kWrite, 101}, {EIO, IoKind::kRead, 100},        {EIO, IoKind::kWrite, 101},
      {EIO, IoKind::kOpen, 5},      {EINVAL, IoKind::kRead, 100},     {EINVAL, IoKind::kWrite, 101},
  };
  for (const Mapping& c : cases) {
    EXPECT_EQ(converter::PcErrorNumber(c.err, c.kind), c.pc)
        << "errno " << c.err << ", kind " << static_cast<int>(c.kind);
  }
}

// googletest builds a new fixture object for each test, so each test has its own cwd_. The rounds
// of a loop inside one test share it and have to remove or rewrite their files themselves.
class WriteFileTest : public ::testing::Test {
 protected:
  convtest::ScratchCwd cwd_;
};

// fs::status follows a symbolic link, so this is the mode of the target. The mask is 0777:
// set-user-ID, set-group-ID and sticky bits drop out here, which is why OwnershipTest masks
// st_mode with 07777 itself.
fs::perms Mode(const fs::path& p) {
  return fs::status(p).permissions() & fs::perms::all;
}

// A failed stat is recorded as a test failure and a zeroed struct is returned. ASSERT macros need
// a void function, so the caller goes on with the zeros.
struct stat Status(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) ADD_FAILURE() << p << " cannot be read";
  return st;
}

// A descriptor on the old file, opened before the write: what it reads afterwards tells
// whether the file was replaced (it still reads the old text) or rewritten in place.
class OldFileReader {
 public:
  // If the open fails, fd_ is -1 and Text() returns an empty string, which equals neither kOld nor
  // kText, so the test using it fails.
  explicit OldFileReader(const fs::path& p) : fd_(::open(p.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OldFileReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  OldFileReader(const OldFileReader&) = delete;
  OldFileReader& operator=(const OldFileReader&) = delete;
  std::string Text() const {
    // The buffer is larger than both texts used here, so one read shows the whole file along with
    // any bytes too many. pread at offset 0 leaves the file position alone, so each call starts
    // from the beginning.
    std::string seen(100000, '\0');
    const ssize_t n = ::pread(fd_, seen.data(), seen.size(), 0);
    seen.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return seen;
  }

 private:
  int fd_;
};

// A new file gets 0666 without the bits of the umask: 022 leaves 0644, 077 leaves 0600 and 0
// leaves 0666.
TEST_F(WriteFileTest, NewFileGetsTheUmaskMode) {
  struct Case {
    mode_t umask;
    fs::perms mode;
  };
  for (const Case c :
       {Case{022, fs::perms(0644)}, Case{077, fs::perms(0600)}, Case{0, fs::perms(0666)}}) {
    // Each round needs a missing file, since an existing one keeps its old mode and would hide the
    // effect of the next umask.
    fs::remove(kTdt);
    // The umask belongs to the whole process, so the old value is put back straight after the
    // write, before a check or another test creates files under it.
    const mode_t before = ::umask(c.umask);
    converter::WriteFile(kTdt, kText);
    ::umask(before);
    EXPECT_EQ(ReadFile(kTdt), kText);
    EXPECT_EQ(Mode(kTdt), c.mode) << "umask " << c.umask;
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  }
}

TEST_F(WriteFileTest, ExistingFileIsReplacedWholeAndKeepsItsMode) {
  testsupport::WriteFile(kTdt, kOld);
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so the check below
  // can tell a mode that was carried over from a fresh one.
  fs::permissions(kTdt, fs::perms(0640));
  const OldFileReader reader(kTdt);

  converter::WriteFile(kTdt, kText);

  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(Mode(kTdt), fs::perms(0640));
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  // The old file was replaced, not rewritten: a reader that had it open still sees it whole.
  EXPECT_EQ(reader.Text(), kOld);
}

// A symbolic link keeps pointing where it did, and its target gets the text.
TEST_F(WriteFileTest, SymbolicLinkIsWrittenThrough) {
  for (const bool target_exists : {true, false}) {
    // fs::remove takes away the link itself and not what it points to, so the target needs its own
    // remove. The second round then writes through a link whose target does not exist.
    fs::remove(kTdt);
    fs::remove("ziel.tdt");
    if (target_exists) testsupport::WriteFile("ziel.tdt", kOld);
    fs::create_symlink("ziel.tdt", kTdt);

    converter::WriteFile(kTdt, kText);

    EXPECT_TRUE(fs::is_symlink(kTdt));
    EXPECT_EQ(ReadFile("ziel.tdt"), kText) << "target existed: " << target_exists;
    EXPECT_EQ(cwd_.Entries(), (Names{kTdt, "ziel.tdt"}));
  }
}

// The target is replaced where it lies: the temporary file is made in the target's directory,
// which is the only one the user may write here, through a chain of links with relative
// targets, each counted from its own link's directory.
TEST_F(WriteFileTest, LinkTargetIsReplacedAtomicallyInItsOwnDirectory) {
  fs::create_directories("ablage/fach");
  testsupport::WriteFile("ablage/echt.tdt", kOld);
  fs::create_symlink("ablage/fach/weiter", kTdt);
  // From ablage/fach the text ../echt.tdt leads to ablage/echt.tdt. Counted from the working
  // directory it would lead outside the scratch directory, so a walk that resolves links from the
  // wrong place misses the file.
  fs::create_symlink("../echt.tdt", "ablage/fach/weiter");
  fs::permissions("ablage/echt.tdt", fs::perms(0604));
  for (const char* p :
       {".", "ablage", "ablage/fach", "ablage/echt.tdt", kTdt, "ablage/fach/weiter"}) {
    ASSERT_TRUE(convtest::GiveToChild(p)) << p;
  }
  // Closed only after the files and links are in place. From here on a temporary file beside
  // drucker.tdt is refused to the child user, while one in ablage is not.
  fs::permissions(cwd_.path(), fs::perms(0555));
  const OldFileReader reader("ablage/echt.tdt");

  // The change of user stays inside the child process. The test process keeps its own rights for
  // the checks and for opening the directory again.
  const auto run = RunInChild([] {
    convtest::BecomeChildUser();
    converter::WriteFile(kTdt, kText);
  });

  fs::permissions(cwd_.path(), fs::perms::owner_all);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(ReadFile("ablage/echt.tdt"), kText);
  EXPECT_EQ(reader.Text(), kOld) << "the target was rewritten in place";
  EXPECT_EQ(Mode("ablage/echt.tdt"), fs::perms(0604));
  EXPECT_TRUE(fs::is_symlink(kTdt));
  EXPECT_EQ(fs::read_symlink(kTdt), "ablage/fach/weiter");
  EXPECT_EQ(cwd_.Entries(), (Names{"ablage", kTdt}));
  EXPECT_EQ(testsupport::Entries("ablage"), (Names{"echt.tdt", "fach"}));
  EXPECT_EQ(testsupport::Entries("ablage/fach"), Names{"weiter"});
}

// A rename would give drucker.tdt a new inode and leave zweit.tdt with the old text. The new text
// under both names and a link count still at 2 show that the shared inode was written.
TEST_F(WriteFileTest, FileWithFurtherHardLinksIsWrittenInPlace) {
  testsupport::WriteFile(kTdt, kOld);
  fs::create_hard_link(kTdt, "zweit.tdt");

  converter::WriteFile(kTdt, kText);

  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(ReadFile("zweit.tdt"), kText);
  EXPECT_EQ(fs::hard_link_count(kTdt), 2u);
}

// fsync on a character device such as /dev/null fails with EINVAL. The write must still end with
// status 0 and print nothing.
TEST_F(WriteFileTest, LinkToACharacterDeviceNeedsNoFlush) {
  fs::create_symlink("/dev/null", kTdt);
  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
}

// /dev/full answers each write with ENOSPC, which maps to 101. The message names the link the
// caller gave, not the device behind it.
TEST_F(WriteFileTest, LinkToAFullDeviceStopsWithDiskFull) {
  fs::create_symlink("/dev/full", kTdt);
  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });
  EXPECT_EQ(run.out, "Runtime error 101 at write drucker.tdt.\n");
  EXPECT_EQ(run.status, ExitStatus::Exited(101));
}

// The message pads the number to three digits, 005, while the exit status is the plain 5. The file
// inside proves that the directory was neither emptied nor replaced.
TEST_F(WriteFileTest, DirectoryOfThatNameIsAccessDeniedAndLeftAlone) {
  fs::create_directory(kTdt);
  testsupport::WriteFile(fs::path(kTdt) / "inhalt", kOld);

  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });

  EXPECT_EQ(run.out, "Runtime error 005 at create drucker.tdt.\n");
  EXPECT_EQ(run.status, ExitStatus::Exited(5));
  EXPECT_TRUE(fs::is_directory(kTdt));
  EXPECT_EQ(ReadFile(fs::path(kTdt) / "inhalt"), kOld);
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
}

// Owner, group and mode of the old file, given to its replacement; root may give any.
struct Ownership {
  const char* name;
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

class OwnershipTest : public ::testing::TestWithParam<Ownership> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(OwnershipTest, ReplacementKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user or group";
  const Ownership& c = GetParam();
  testsupport::WriteFile(kTdt, kOld);
  ASSERT_EQ(::chown(kTdt, c.uid, c.gid), 0);
  // The mode is set after the owner because chown may clear the set-group-ID bit, which the 02644
  // case depends on.
  ASSERT_EQ(::chmod(kTdt, c.mode), 0);
  const OldFileReader reader(kTdt);

  converter::WriteFile(kTdt, kText);

  const struct stat st = Status(kTdt);
  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(reader.Text(), kOld) << "written in place, not replaced";
  EXPECT_EQ(st.st_uid, c.uid);
  EXPECT_EQ(st.st_gid, c.gid);
  // 07777 includes the set-ID and sticky bits, so a replacement that dropped 02000 from 02644 is
  // noticed.
  EXPECT_EQ(st.st_mode & 07777, c.mode);
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
}

// Each case differs from 0:0 in user, group or both. A replacement merely created by root and
// never given away would therefore normally fail the checks.
INSTANTIATE_TEST_SUITE_P(Files, OwnershipTest,
                         ::testing::Values(Ownership{"AnotherUsersFile", 65534, 65534, 0640},
                                           Ownership{"OwnFileOfAnotherGroup", 0, 65534, 0664},
                                           Ownership{"AnotherUserInRootsGroup", 65534, 0, 0600},
                                           Ownership{"SetGroupIdBit", 0, 65534, 02644}),
                         CaseName());

// A user who may not give the replacement the old file's group writes the file in place, so
// that the group stays.
TEST_F(WriteFileTest, GroupTheUserMayNotGiveIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "the fixture needs a file in a group its user is not in";
  testsupport::WriteFile(kTdt, kOld);
  ASSERT_TRUE(convtest::GiveToChild(cwd_.path()));
  // The child user owns the file and may write it, but the group is 0. Giving a replacement that
  // group needs membership or root, so fchown is refused and the replacement has to be given up.
  ASSERT_EQ(::chown(kTdt, convtest::ChildUid(), 0), 0);
  ASSERT_EQ(::chmod(kTdt, 0664), 0);
  const OldFileReader reader(kTdt);

  const auto run = RunInChild([] {
    convtest::BecomeChildUser();
    converter::WriteFile(kTdt, kText);
  });

  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(reader.Text(), kText) << "replaced, which loses the group";
  EXPECT_EQ(Status(kTdt).st_gid, 0u);
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
}

// Permission refusals, checked as a user that permission bits apply to.
struct Refusal {
  const char* name;
  // When this is false no file is made and file_mode goes unused; the case without a file carries
  // a value there only to fill the field.
  bool old_file;
  fs::perms file_mode;
  fs::perms dir_mode;
  const char* out;
  int status;
  const char* content_after;  // nullptr: no drucker.tdt
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(RefusalTest, IsAsWritingInPlaceWouldBe) {
  const Refusal& c = GetParam();
  ASSERT_TRUE(convtest::GiveToChild(cwd_.path()));
  if (c.old_file) {
    testsupport::WriteFile(kTdt, kOld);
    ASSERT_TRUE(convtest::GiveToChild(kTdt));
    fs::permissions(kTdt, c.file_mode);
  }
  // The directory is closed last, because the old file has to be created in it first. It is opened
  // again right after the child ends, before any check.
  fs::permissions(cwd_.path(), c.dir_mode);

  const auto run = RunInChild([] {
    convtest::BecomeChildUser();
    converter::WriteFile(kTdt, kText);
  });

  fs::permissions(cwd_.path(), fs::perms::owner_all);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.status, ExitStatus::Exited(c.status));
  if (c.content_after != nullptr) {
    EXPECT_EQ(ReadFile(kTdt), c.content_after);
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  } else {
    EXPECT_EQ(cwd_.Entries(), Names{});
  }
}

// A rename asks only for rights on the directory, so a 0444 file in a 0755 directory could be
// replaced as far as the system is concerned. The first case demands a refusal all the same: the
// file's own mode decides. The c_str() pointers stay valid because kOld and kText are constants
// that live as long as the program.
INSTANTIATE_TEST_SUITE_P(
    Permissions, RefusalTest,
    ::testing::Values(Refusal{"ReadOnlyFile", true, fs::perms(0444), fs::perms(0755),
                              "Runtime error 005 at create drucker.tdt.\n", 5, kOld.c_str()},
                      // No temporary file can be made beside it: the file itself is written.
                      Refusal{"ClosedDirectoryWritableFile", true, fs::perms(0644), fs::perms(0555),
                              "", 0, kText.c_str()},
                      Refusal{"ClosedDirectoryNoFile", false, fs::perms(0644), fs::perms(0555),
                              "Runtime error 005 at create drucker.tdt.\n", 5, nullptr}),
    CaseName());

// System calls that fail the way a full or broken disk does, or a refusing directory.
int g_calls = 0;

// Any of the calls in WriteCalls, failing with kErr: Failing<ENOSPC>{} converts to each.
template <class R, class... Args>
using Call = R (*)(Args...);
template <int kErr>
struct Failing {
  // R and Args are deduced from the function pointer being initialized, so one Failing<EIO>{} fits
  // .fsync as well as .rename. The same error can thus be put on any call without a stub for each
  // signature.
  template <class R, class... Args>
  operator Call<R, Args...>() const {
    // The lambda captures nothing, kErr being a template argument, and only for that reason
    // converts to a plain function pointer.
    return [](Args...) -> R {
      errno = kErr;
      return static_cast<R>(-1);
    };
  }
};

// Of the 26 bytes of kText the first call really writes 13 and reports them; the next one fails.
// This leaves a half-written file behind the error. g_calls has to be 0 when the write starts.
ssize_t HalfThenNoSpace(int fd, const void* data, std::size_t size) {
  if (g_calls++ == 0) return ::write(fd, data, size / 2);
  errno = ENOSPC;
  return -1;
}
// A result of 0 sets no errno and makes no progress. A writer that merely tried again would loop
// for ever, so the table expects this to end as 101.
ssize_t TakesNothing(int, const void*, std::size_t) {
  return 0;
}
// The descriptor is really closed before the failure is reported, so none leaks. errno is set
// afterwards, since the real close could change it.
int IoErrorOnClose(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}

struct Injected {
  const char* name;
  // Filled with designated initializers: a call that a case does not name keeps the default
  // WriteCalls gives it, so exactly one step fails per case.
  WriteCalls calls;
  const char* out;
  int status;
  bool needs_old_file = false;  // the failing call is made only when a file is replaced
};

class InjectedFailureTest : public ::testing::TestWithParam<Injected> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(InjectedFailureTest, StopsAndLeavesTheOldFileAsItWas) {
  const Injected& c = GetParam();
  for (const bool old_file : {true, false}) {
    // With no old file the injected call would not be reached, the write would succeed and the
    // expected error line would be missing.
    if (!old_file && c.needs_old_file) continue;
    fs::remove(kTdt);
    if (old_file) testsupport::WriteFile(kTdt, kOld);
    g_calls = 0;

    const auto run =
        RunInChild([&c] { converter::WriteFile(kTdt, kText, Named::kByProgram, c.calls); });

    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, ExitStatus::Exited(c.status));
    if (old_file) {
      EXPECT_EQ(ReadFile(kTdt), kOld);
      EXPECT_EQ(cwd_.Entries(), Names{kTdt}) << "no temporary file is left";
    } else {
      // With no old file to keep, the directory has to be empty again: neither a temporary file
      // nor a partly written drucker.tdt may remain.
      EXPECT_EQ(cwd_.Entries(), Names{});
    }
  }
}

// The word after "at" names the step that failed, and the step also influences the number: EIO
// ends as 101 at write, flush, close and rename, but as 005 at create. Failures of fchown and
// fchmod count as part of create.
INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedFailureTest,
    ::testing::Values(Injected{"NoSpace",
                               {.write = Failing<ENOSPC>{}},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"HalfThenNoSpace",
                               {.write = HalfThenNoSpace},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"TakesNothing",
                               {.write = TakesNothing},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"QuotaExceeded",
                               {.write = Failing<EDQUOT>{}},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"FileTooLarge",
                               {.write = Failing<EFBIG>{}},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"IoErrorOnWrite",
                               {.write = Failing<EIO>{}},
                               "Runtime error 101 at write drucker.tdt.\n",
                               101},
                      Injected{"IoErrorOnFsync",
                               {.fsync = Failing<EIO>{}},
                               "Runtime error 101 at flush drucker.tdt.\n",
                               101},
                      Injected{"IoErrorOnClose",
                               {.close = IoErrorOnClose},
                               "Runtime error 101 at close drucker.tdt.\n",
                               101},
                      // A directory that takes no new file for want of room ends the write; only a
                      // permission refusal may fall back to writing in place.
                      Injected{"NoInodeForTheTemporaryFile",
                               {.create = Failing<ENOSPC>{}},
                               "Runtime error 101 at create drucker.tdt.\n",
                               101},
                      Injected{"QuotaOnTheTemporaryFile",
                               {.create = Failing<EDQUOT>{}},
                               "Runtime error 101 at create drucker.tdt.\n",
                               101},
                      Injected{"TooManyFilesForTheTemporaryFile",
                               {.create = Failing<EMFILE>{}},
                               "Runtime error 004 at create drucker.tdt.\n",
                               4},
                      Injected{"IoErrorOnTheTemporaryFile",
                               {.create = Failing<EIO>{}},
                               "Runtime error 005 at create drucker.tdt.\n",
                               5},
                      Injected{"IoErrorOnFchown",
                               {.fchown = Failing<EIO>{}},
                               "Runtime error 005 at create drucker.tdt.\n",
                               5,
                               true},
                      Injected{"IoErrorOnFchmod",
                               {.fchmod = Failing<EIO>{}},
                               "Runtime error 005 at create drucker.tdt.\n",
                               5},
                      Injected{"RenameIoError",
                               {.rename = Failing<EIO>{}},
                               "Runtime error 101 at rename drucker.tdt.\n",
                               101},
                      Injected{"RenameRefused",
                               {.rename = Failing<EACCES>{}},
                               "Runtime error 005 at rename drucker.tdt.\n",
                               5},
                      Injected{"RenameNoSpace",
                               {.rename = Failing<ENOSPC>{}},
                               "Runtime error 101 at rename drucker.tdt.\n",
                               101}),
    CaseName());

// Refusals of the permission kind while the file itself may be written: the replacement is
// given up and the file written in place, which keeps what the name stands for.
struct Fallback {
  const char* name;
  WriteCalls calls;
};

class InPlaceFallbackTest : public ::testing::TestWithParam<Fallback> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(InPlaceFallbackTest, WritesTheOldFileInPlace) {
  testsupport::WriteFile(kTdt, kOld);
  const OldFileReader reader(kTdt);

  const WriteCalls& calls = GetParam().calls;
  const auto run =
      RunInChild([&calls] { converter::WriteFile(kTdt, kText, Named::kByProgram, calls); });

  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(reader.Text(), kText) << "replaced instead of written in place";
  // Matters most for the fchown and fchmod cases. There the temporary file already exists when the
  // refusal comes, so it has to be removed before the old file is written.
  EXPECT_EQ(cwd_.Entries(), Names{kTdt}) << "no temporary file is left";
}

// EINVAL from fchown is what Linux returns for an owner that has no mapping in the user namespace,
// so it counts as a refusal like EPERM. EIO from the same call ends the write in the table above.
INSTANTIATE_TEST_SUITE_P(
    Calls, InPlaceFallbackTest,
    ::testing::Values(Fallback{"DirectoryDenied", {.create = Failing<EACCES>{}}},
                      Fallback{"DirectoryNotPermitted", {.create = Failing<EPERM>{}}},
                      Fallback{"ReadOnlyDirectory", {.create = Failing<EROFS>{}}},
                      Fallback{"OwnerNotGiven", {.fchown = Failing<EPERM>{}}},
                      Fallback{"OwnerNotMapped", {.fchown = Failing<EINVAL>{}}},
                      Fallback{"ModeNotGiven", {.fchmod = Failing<EPERM>{}}}),
    CaseName());

// Interruptions and short writes are part of writing, not failures.
ssize_t InterruptedFirst(int fd, const void* data, std::size_t size) {
  // The first call writes nothing and reports EINTR, so the writer has to repeat it with the same
  // bytes. Later calls go to the real write.
  if (g_calls++ == 0) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, data, size);
}
ssize_t ThreeBytesAtATime(int fd, const void* data, std::size_t size) {
  // The 26 bytes of kText need at least nine calls, eight of three bytes and one of two. Each call
  // has to continue where the previous one stopped.
  return ::write(fd, data, size < 3 ? size : 3);
}

TEST_F(WriteFileTest, InterruptedAndShortWritesStillWriteEverything) {
  for (const auto write : {InterruptedFirst, ThreeBytesAtATime}) {
    testsupport::WriteFile(kTdt, kOld);
    g_calls = 0;
    converter::WriteFile(kTdt, kText, Named::kByProgram, WriteCalls{.write = write});
    EXPECT_EQ(ReadFile(kTdt), kText);
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  }
}

// What the directory flush saw: which directory, and what drucker.tdt held at that moment.
struct DirectoryFlush {
  int calls = 0;
  bool is_directory = false;
  ino_t inode = 0;
  std::string content;
};
// The hooks in WriteCalls are plain function pointers and cannot carry state, so what they see is
// stored here. A write in a child process would fill only the child's copy.
DirectoryFlush g_flush;

template <int kErr>
int RecordDirectoryFlush(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  ++g_flush.calls;
  g_flush.is_directory = S_ISDIR(st.st_mode);
  g_flush.inode = st.st_ino;
  // Read at the moment of the flush, not after the write. Before the rename this would show the
  // old text, or no file at all in the round without one.
  g_flush.content = ReadFile(kTdt);
  if (kErr == 0) return ::fsync(fd);
  // Set last, because the calls above may change errno themselves.
  errno = kErr;
  return -1;
}

// After the rename the directory that holds the new name is flushed, so that a power cut
// cannot bring back the old file or an empty name.
TEST_F(WriteFileTest, DirectoryIsFlushedAfterTheRename) {
  for (const bool old_file : {true, false}) {
    fs::remove(kTdt);
    if (old_file) testsupport::WriteFile(kTdt, kOld);
    // Cleared for each round; otherwise the count would reach 2 in the second one and the content
    // could stem from the first.
    g_flush = {};
    // Run in the test process itself, not in a child, so that the record in g_flush can be read
    // afterwards.
    converter::WriteFile(kTdt, kText, Named::kByProgram,
                         WriteCalls{.sync_directory = RecordDirectoryFlush<0>});
    EXPECT_EQ(g_flush.calls, 1);
    EXPECT_TRUE(g_flush.is_directory);
    EXPECT_EQ(g_flush.inode, Status(cwd_.path()).st_ino);
    EXPECT_EQ(g_flush.content, kText) << "flushed before the rename";
  }
}

TEST_F(WriteFileTest, FailedDirectoryFlushIsReported) {
  struct Case {
    WriteCalls calls;
    const char* out;
    int status;
  };
  // EINVAL: a file system that cannot flush a directory, which is no failure of the write.
  const Case cases[] = {
      {{.sync_directory = RecordDirectoryFlush<EIO>},
       "Runtime error 101 at rename drucker.tdt.\n",
       101},
      {{.sync_directory = RecordDirectoryFlush<EINVAL>}, "", 0},
  };
  for (const Case& c : cases) {
    // The old text is put back for each case, so that finding kText afterwards proves that this
    // round's rename took place.
    testsupport::WriteFile(kTdt, kOld);
    const auto run =
        RunInChild([&c] { converter::WriteFile(kTdt, kText, Named::kByProgram, c.calls); });
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, ExitStatus::Exited(c.status));
    EXPECT_EQ(ReadFile(kTdt), kText) << "the rename is done when the flush fails";
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  }
}

// Names the user gives are used as the streams they are, as cat would: a FIFO or a process
// substitution's /dev/fd/N is read or written, blocking until the other side is there.
pid_t FeedFifo(const std::string& path, const std::string& bytes) {
  // Opening a FIFO for writing blocks until a reader opens it, so the feeder needs a process of
  // its own. It leaves through _exit, which neither flushes the stdio buffers copied from the test
  // nor runs its exit handlers. The caller collects it with WaitExit.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    const bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::_exit(ok ? 0 : 1);
  }
  return pid;
}

// A wait interrupted by a signal is repeated. A child that a signal ended gives -1, which no exit
// status can equal.
int WaitExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Prints everything InputFile reads from `name`.
void PrintAll(const std::string& name) {
  converter::InputFile in(name, Named::kByUser);
  std::array<Byte, 64> buffer{};
  std::string all;
  std::size_t n;
  // A pipe may hand over fewer bytes than were asked for, so only a count of 0 ends the loop, and
  // just the first n bytes of the buffer are taken.
  while ((n = in.Read(buffer)) > 0)
    all.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  in.Close();
  std::fwrite(all.data(), 1, all.size(), stdout);
}

TEST_F(WriteFileTest, UserNamedFifoIsReadAsAStream) {
  ASSERT_EQ(::mkfifo("strom", 0600), 0);
  // Started before the reader, because each side waits in its open for the other.
  const pid_t feeder = FeedFifo("strom", kText);
  const auto run = RunInChild([] { PrintAll("strom"); });
  EXPECT_EQ(WaitExit(feeder), 0);
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(run.out, kText);
  EXPECT_TRUE(fs::is_fifo("strom"));
}

TEST_F(WriteFileTest, UserNamedProcessSubstitutionIsReadAndWritten) {
  int in[2];
  int out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  // The 26 bytes fit into the pipe's buffer, so this does not block although nobody reads yet. The
  // write end is closed next; while it stayed open, PrintAll would wait for more instead of seeing
  // the end.
  ASSERT_EQ(::write(in[1], kText.data(), kText.size()), static_cast<ssize_t>(kText.size()));
  ::close(in[1]);

  // Descriptors from pipe() carry over into the child, so /dev/fd/N names the same pipe there as
  // in the test.
  const auto read = RunInChild([&in] { PrintAll("/dev/fd/" + std::to_string(in[0])); });
  const auto written = RunInChild(
      [&out] { converter::WriteFile("/dev/fd/" + std::to_string(out[1]), kText, Named::kByUser); });
  ::close(out[1]);
  // One byte more than the text, so that a surplus byte shows up as a difference. The test's own
  // write end is closed before the read, so a child that wrote nothing gives an empty string, not
  // a hang.
  std::string got(kText.size() + 1, '\0');
  const ssize_t n = ::read(out[0], got.data(), got.size());
  got.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  ::close(in[0]);
  ::close(out[0]);

  EXPECT_EQ(read.status, ExitStatus::Exited(0));
  EXPECT_EQ(read.out, kText);
  EXPECT_EQ(written.status, ExitStatus::Exited(0));
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(got, kText);
  EXPECT_EQ(cwd_.Entries(), Names{});
}

TEST_F(WriteFileTest, UserNamedFifoIsWrittenAsAStream) {
  ASSERT_EQ(::mkfifo("strom", 0600), 0);
  // The test holds the reading side, so the FIFO has a reader when the write opens it.
  const int reader = ::open("strom", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const auto run = RunInChild([] { converter::WriteFile("strom", kText, Named::kByUser); });
  std::string got(kText.size() + 1, '\0');
  // O_NONBLOCK makes this fail at once when nothing was written; got then becomes empty and the
  // comparison reports it.
  const ssize_t n = ::read(reader, got.data(), got.size());
  got.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(got, kText);
  // A replacement by rename would have left a regular file under this name.
  EXPECT_TRUE(fs::is_fifo("strom"));
  EXPECT_EQ(cwd_.Entries(), Names{"strom"});
}

// kByUser alone does not mean writing in place. The reader still sees the old text, so a regular
// file goes through the temporary file and the rename whoever named it.
TEST_F(WriteFileTest, UserNamedRegularFileIsStillReplacedAtomically) {
  fs::create_directory("aus");
  testsupport::WriteFile("aus/liste.tdt", kOld);
  const OldFileReader reader("aus/liste.tdt");
  converter::WriteFile("aus/liste.tdt", kText, Named::kByUser);
  EXPECT_EQ(ReadFile("aus/liste.tdt"), kText);
  EXPECT_EQ(reader.Text(), kOld);
  EXPECT_EQ(testsupport::Entries("aus"), Names{"liste.tdt"});
}

// A /dev/fd name whose file is gone from its directory: the walk cannot retrace the link, so
// the file behind the descriptor is written as the system opens it, and no file of the
// link's text is made.
TEST_F(WriteFileTest, UserNamedDescriptorOfADeletedFileIsWrittenInPlace) {
  testsupport::WriteFile("weg.tdt", kOld);
  const int fd = ::open("weg.tdt", O_RDWR);
  ASSERT_GE(fd, 0);
  // The open descriptor keeps the file alive without a name. On Linux the link behind /dev/fd/N
  // then reads as the old path with " (deleted)" added, and a file created from that text would
  // show up in Entries() below.
  fs::remove("weg.tdt");
  const auto run = RunInChild(
      [fd] { converter::WriteFile("/dev/fd/" + std::to_string(fd), kText, Named::kByUser); });
  std::string got(kText.size() + 1, '\0');
  // Reads through the descriptor opened before the write, so it sees the new text only if that
  // very file was written. Bytes left over from the 5000 old ones would make got 27 long instead
  // of 26.
  const ssize_t n = ::pread(fd, got.data(), got.size(), 0);
  got.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(got, kText);
  EXPECT_EQ(cwd_.Entries(), Names{});
}

}  // namespace
