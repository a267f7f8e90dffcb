// The file layer: PC error numbers, and how a file is created, replaced, written in place or
// refused, with the old file kept whenever a replacement fails.
#include "converter/file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/drucker_fixture.h"

namespace {

namespace fs = std::filesystem;
using converter::IoKind;
using converter::WriteCalls;
using testsupport::CaseName;
using testsupport::ExitStatus;
using testsupport::PrintTo;
using testsupport::ReadFile;
using testsupport::RunInChild;

// The tests use this bare name, which is looked up in the current directory. The expected messages
// such as "at write drucker.tdt." spell the same name out, so both must change together.
constexpr const char* kTdt = "drucker.tdt";
// 26 bytes in three CR LF lines. The short-write doubles below split it unevenly: 26 is no
// multiple of 3.
const std::string kText = "TDT\r\nV) 1.00\r\n; new text\r\n";
// Far longer than kText, so a file written in place without being cut to length would still end in
// 'o's. Refusal rows keep c_str() pointers into both strings, which therefore have to stay
// unchanged for the whole run.
const std::string kOld = std::string(5000, 'o');

using Names = std::vector<std::string>;

struct Mapping {
  int err;
  IoKind kind;
  int pc;
};

TEST(PcErrorNumber, MapsSystemErrorsToPcNumbers) {
  // The number depends on the operation as well as on errno: EIO is 5 when opening, 100 when
  // reading and 101 when writing. ENOENT gives 2 for opening and writing alike.
  const Mapping cases[] = {
      {ENOENT, IoKind::Open, 2},   {ENOENT, IoKind::Write, 2},      {ENXIO, IoKind::Open, 2},
      {ENOTDIR, IoKind::Open, 3},  {ENAMETOOLONG, IoKind::Open, 3}, {ELOOP, IoKind::Open, 3},
      {EMFILE, IoKind::Open, 4},   {ENFILE, IoKind::Open, 4},       {EACCES, IoKind::Open, 5},
      {EPERM, IoKind::Write, 5},   {EROFS, IoKind::Write, 5},       {EISDIR, IoKind::Read, 5},
      {ETXTBSY, IoKind::Open, 5},  {ENOSPC, IoKind::Write, 101},    {EDQUOT, IoKind::Write, 101},
      {EFBIG, IoKind::Write, 101}, {EIO, IoKind::Read, 100},        {EIO, IoKind::Write, 101},
      {EIO, IoKind::Open, 5},      {EINVAL, IoKind::Read, 100},     {EINVAL, IoKind::Write, 101},
  };
  for (const Mapping& c : cases) {
    EXPECT_EQ(converter::PcErrorNumber(c.err, c.kind), c.pc)
        << "errno " << c.err << ", kind " << static_cast<int>(c.kind);
  }
}

class WriteFileTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so a file one test leaves behind is not there for
  // the next.
  convtest::ScratchCwd cwd_;
};

// fs::status follows a symbolic link, so this is the mode of the target. The mask keeps the set-id
// and sticky bits too, and a stray one would fail the comparison.
fs::perms Mode(const fs::path& p) {
  return fs::status(p).permissions() & fs::perms::all;
}

TEST_F(WriteFileTest, NewFileGetsTheUmaskMode) {
  struct Case {
    mode_t umask;
    fs::perms mode;
  };
  // A new file gets 0666 without the bits of the umask: 022 leaves 0644, 077 leaves 0600 and 0
  // leaves 0666.
  for (const Case c :
       {Case{022, fs::perms(0644)}, Case{077, fs::perms(0600)}, Case{0, fs::perms(0666)}}) {
    // Without this, the second round would replace the file of the first and test the keeping of a
    // mode instead.
    fs::remove(kTdt);
    // The umask belongs to the whole process, so it is put back right after the write, before the
    // expectations and before later tests create files.
    const mode_t before = ::umask(c.umask);
    converter::WriteFile(kTdt, kText);
    ::umask(before);
    EXPECT_EQ(ReadFile(kTdt), kText);
    EXPECT_EQ(Mode(kTdt), c.mode) << "umask " << c.umask;
    // The directory holds the finished file alone, so no temporary file was left beside it.
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  }
}

TEST_F(WriteFileTest, ExistingFileIsReplacedWholeAndKeepsItsMode) {
  testsupport::WriteFile(kTdt, kOld);
  // 0640 is not what the common umask 022 would give a new file (0644), so a replacement that
  // forgot to copy the mode shows up.
  fs::permissions(kTdt, fs::perms(0640));
  // Opened before the write: the descriptor stays bound to the old file even after the name has
  // come to mean another one.
  const int reader = ::open(kTdt, O_RDONLY);
  ASSERT_GE(reader, 0);

  converter::WriteFile(kTdt, kText);

  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(Mode(kTdt), fs::perms(0640));
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  // The old file was replaced, not rewritten: a reader that had it open still sees it whole.
  std::string seen(kOld.size() + 1, '\0');
  // The buffer has one byte more than the old text, so a file that had grown would return more
  // than 5000 and fail here.
  EXPECT_EQ(::read(reader, seen.data(), seen.size()), static_cast<ssize_t>(kOld.size()));
  seen.resize(kOld.size());
  EXPECT_EQ(seen, kOld);
  ::close(reader);
}

// A symbolic link keeps pointing where it did, and its target gets the text.
TEST_F(WriteFileTest, SymbolicLinkIsWrittenThrough) {
  // The second round starts with a dangling link, where writing through it has to create the
  // target.
  for (const bool target_exists : {true, false}) {
    // fs::remove takes away the link itself and not what it points to, so the target needs a
    // removal of its own.
    fs::remove(kTdt);
    fs::remove("ziel.tdt");
    if (target_exists) testsupport::WriteFile("ziel.tdt", kOld);
    fs::create_symlink("ziel.tdt", kTdt);

    converter::WriteFile(kTdt, kText);

    // Renaming a new file onto drucker.tdt would put a plain file in the link's place, and this
    // check would fail.
    EXPECT_TRUE(fs::is_symlink(kTdt));
    EXPECT_EQ(ReadFile("ziel.tdt"), kText) << "target existed: " << target_exists;
    EXPECT_EQ(cwd_.Entries(), (Names{kTdt, "ziel.tdt"}));
  }
}

// Two names share one file here. Renaming a new file over one of them would leave zweit.tdt with
// the old text and drop the link count to 1, so the text has to go into the existing file.
TEST_F(WriteFileTest, FileWithFurtherHardLinksIsWrittenInPlace) {
  testsupport::WriteFile(kTdt, kOld);
  fs::create_hard_link(kTdt, "zweit.tdt");

  converter::WriteFile(kTdt, kText);

  EXPECT_EQ(ReadFile(kTdt), kText);
  EXPECT_EQ(ReadFile("zweit.tdt"), kText);
  EXPECT_EQ(fs::hard_link_count(kTdt), 2u);
}

// On Linux fsync refuses /dev/null with EINVAL. That must not count as a failed write, so no
// message and status 0 are expected. The child is there because a stop ends the whole process.
TEST_F(WriteFileTest, LinkToACharacterDeviceNeedsNoFlush) {
  fs::create_symlink("/dev/null", kTdt);
  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
}

// Each write to /dev/full fails with ENOSPC, which becomes 101. The message carries the name that
// was passed in, not the device the link leads to.
TEST_F(WriteFileTest, LinkToAFullDeviceStopsWithDiskFull) {
  fs::create_symlink("/dev/full", kTdt);
  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });
  EXPECT_EQ(run.out, "Runtime error 101 at write drucker.tdt.\n");
  EXPECT_EQ(run.status, ExitStatus::Exited(101));
}

TEST_F(WriteFileTest, DirectoryOfThatNameIsAccessDeniedAndLeftAlone) {
  fs::create_directory(kTdt);
  // With a file inside, the test also notices a directory that was emptied or swapped for a new
  // one.
  testsupport::WriteFile(fs::path(kTdt) / "inhalt", kOld);

  const auto run = RunInChild([] { converter::WriteFile(kTdt, kText); });

  EXPECT_EQ(run.out, "Runtime error 005 at create drucker.tdt.\n");
  EXPECT_EQ(run.status, ExitStatus::Exited(5));
  EXPECT_TRUE(fs::is_directory(kTdt));
  EXPECT_EQ(ReadFile(fs::path(kTdt) / "inhalt"), kOld);
  EXPECT_EQ(cwd_.Entries(), Names{kTdt});
}

// Permission refusals, checked as a user that permission bits apply to.
struct Refusal {
  const char* name;
  // When false, no file is made and file_mode has no effect.
  bool old_file;
  fs::perms file_mode;
  fs::perms dir_mode;
  const char* out;
  // The same number as in the message; 0 goes with an empty message and means the write succeeded.
  int status;
  const char* content_after;  // nullptr: no drucker.tdt
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(RefusalTest, IsAsWritingInPlaceWouldBe) {
  const Refusal& c = GetParam();
  // The order matters: the child user gets the directory, then the file is made and handed over,
  // and the modes come last. A directory already closed with 0555 could refuse the new file.
  ASSERT_TRUE(convtest::GiveToChild(cwd_.path()));
  if (c.old_file) {
    testsupport::WriteFile(kTdt, kOld);
    ASSERT_TRUE(convtest::GiveToChild(kTdt));
    fs::permissions(kTdt, c.file_mode);
  }
  fs::permissions(cwd_.path(), c.dir_mode);

  // The change of user takes place in the child, so the test itself keeps the rights it needs to
  // inspect and tidy up.
  const auto run = RunInChild([] {
    convtest::BecomeChildUser();
    converter::WriteFile(kTdt, kText);
  });

  // Opened again before the checks, since files in a closed directory could not be removed
  // afterwards.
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

// In ReadOnlyFile the directory would allow a temporary file and a rename over the 0444 file.
// Error 005 is still wanted, because opening that file for writing would be refused.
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

// Write calls that fail the way a full or broken disk does.
int g_calls = 0;

ssize_t NoSpace(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
// Given all 26 bytes, the first call stores 13 and the next one fails, so a part of the text is
// already on disk at the stop. It relies on g_calls being 0 at the start; in the injected tests
// the count goes up in the child only.
ssize_t HalfThenNoSpace(int fd, const void* data, std::size_t size) {
  if (g_calls++ == 0) return ::write(fd, data, size / 2);
  return NoSpace(fd, data, size);
}
// A result of 0 is neither progress nor an error, and errno is not set. A writer that merely tried
// again would never end; the expected outcome is 101.
ssize_t TakesNothing(int, const void*, std::size_t) {
  return 0;
}
ssize_t QuotaExceeded(int, const void*, std::size_t) {
  errno = EDQUOT;
  return -1;
}
ssize_t IoErrorOnWrite(int, const void*, std::size_t) {
  errno = EIO;
  return -1;
}
// All bytes were accepted by write before this fails, so the error is known only at the flush.
int IoErrorOnFsync(int) {
  errno = EIO;
  return -1;
}
// The descriptor is really closed, so none leaks. errno is set after that, since close may change
// it itself.
int IoErrorOnClose(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}

struct Injected {
  const char* name;
  // In the order write, fsync, close, as the rows below fill it.
  WriteCalls calls;
  const char* out;
  int status;
};

class InjectedFailureTest : public ::testing::TestWithParam<Injected> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(InjectedFailureTest, StopsAndLeavesTheOldFileAsItWas) {
  const Injected& c = GetParam();
  for (const bool old_file : {true, false}) {
    fs::remove(kTdt);
    if (old_file) testsupport::WriteFile(kTdt, kOld);

    // The child ends at the failing call, and the test then looks at the directory it left behind.
    const auto run = RunInChild([&c] { converter::WriteFile(kTdt, kText, c.calls); });

    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, ExitStatus::Exited(c.status));
    if (old_file) {
      // The old text must survive a failure in any of the three calls, so the old file may be
      // given up only after the close has succeeded.
      EXPECT_EQ(ReadFile(kTdt), kOld);
      EXPECT_EQ(cwd_.Entries(), Names{kTdt}) << "no temporary file is left";
    } else {
      // Without an old file nothing may appear: no half-written drucker.tdt and no temporary file.
      EXPECT_EQ(cwd_.Entries(), Names{});
    }
  }
}

// Each row swaps one call and keeps the real ones for the rest, so the step named in the message
// is the one that failed. Flush and close errors count as write errors, hence 101 and not 100 or 5
// for EIO.
INSTANTIATE_TEST_SUITE_P(Calls, InjectedFailureTest,
                         ::testing::Values(Injected{"NoSpace",
                                                    {NoSpace, ::fsync, ::close},
                                                    "Runtime error 101 at write drucker.tdt.\n",
                                                    101},
                                           Injected{"HalfThenNoSpace",
                                                    {HalfThenNoSpace, ::fsync, ::close},
                                                    "Runtime error 101 at write drucker.tdt.\n",
                                                    101},
                                           Injected{"TakesNothing",
                                                    {TakesNothing, ::fsync, ::close},
                                                    "Runtime error 101 at write drucker.tdt.\n",
                                                    101},
                                           Injected{"QuotaExceeded",
                                                    {QuotaExceeded, ::fsync, ::close},
                                                    "Runtime error 101 at write drucker.tdt.\n",
                                                    101},
                                           Injected{"IoErrorOnWrite",
                                                    {IoErrorOnWrite, ::fsync, ::close},
                                                    "Runtime error 101 at write drucker.tdt.\n",
                                                    101},
                                           Injected{"IoErrorOnFsync",
                                                    {::write, IoErrorOnFsync, ::close},
                                                    "Runtime error 101 at flush drucker.tdt.\n",
                                                    101},
                                           Injected{"IoErrorOnClose",
                                                    {::write, ::fsync, IoErrorOnClose},
                                                    "Runtime error 101 at close drucker.tdt.\n",
                                                    101}),
                         CaseName());

// Interruptions and short writes are part of writing, not failures.
ssize_t InterruptedFirst(int fd, const void* data, std::size_t size) {
  // Nothing has been stored when EINTR comes back, so the same bytes have to be offered again.
  if (g_calls++ == 0) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, data, size);
}
// The 26 bytes take nine calls, eight of 3 bytes and one of 2. A writer that ignored the returned
// count would lose text.
ssize_t ThreeBytesAtATime(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size < 3 ? size : 3);
}

TEST_F(WriteFileTest, InterruptedAndShortWritesStillWriteEverything) {
  for (const auto write : {InterruptedFirst, ThreeBytesAtATime}) {
    testsupport::WriteFile(kTdt, kOld);
    // InterruptedFirst fails only while the count is 0. The reset for the second round, whose
    // function does not count, also leaves 0 behind for HalfThenNoSpace.
    g_calls = 0;
    converter::WriteFile(kTdt, kText, WriteCalls{write, ::fsync, ::close});
    EXPECT_EQ(ReadFile(kTdt), kText);
    EXPECT_EQ(cwd_.Entries(), Names{kTdt});
  }
}

}  // namespace
