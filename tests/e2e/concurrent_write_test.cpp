// Two writers of one file that is written in place (it has a second hard link): the lock makes
// them write one after the other, so the file is always one whole; a lock that stays held ends
// the second writer with access denied and nothing written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/program_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

testsupport::DetachedRun Shell(const fs::path& dir, const std::string& command) {
  testsupport::PtyOptions options;
  options.argv = {"/bin/sh", "-c", command, DAT2TDT_BINARY};
  options.cwd = dir.string();
  return testsupport::RunWithoutTerminal(options, std::chrono::seconds(60));
}

// out.dat with a second name, so that it is written in place, and its lock held by the test
// until Release; t.txt to compile into it.
class LockedOutput {
 public:
  explicit LockedOutput(const fs::path& dir) {
    WriteFile(dir / "out.dat", "alt");
    fs::create_hard_link(dir / "out.dat", dir / "zweiter.dat");
    WriteFile(dir / "t.txt", "name \"Neu\"\n");
    fd_ = ::open((dir / "out.dat").c_str(), O_RDONLY | O_CLOEXEC);
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
  }
  ~LockedOutput() { Release(); }
  LockedOutput(const LockedOutput&) = delete;
  LockedOutput& operator=(const LockedOutput&) = delete;

  bool Locked() const { return locked_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// Writers of a short and a long driver at once into drucker.tdt with a second link, many
// times: after each pair the file is one of the two, whole (without the lock, a few in every
// hundred pairs left the short driver over the end of the long one).
TEST(InPlaceWriters, LeaveOneWholeDriver) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat",
            Collection(
                {Record().Name("Kurz"), Record()
                                            .Name("Ein langer Druckername")
                                            .Set(testsupport::kInit, "\x1b@\x1bx\x01\x1bP\x1bl\x05")
                                            .Set(testsupport::kFettan,
                                                 "\x1b"
                                                 "E")}));
  WriteFile(dir.path() / "drucker.tdt", "alt");
  fs::create_hard_link(dir.path() / "drucker.tdt", dir.path() / "zweiter.tdt");
  const auto run = Shell(dir.path(),
                         "\"$0\" -s 1 -o kurz.tdt && \"$0\" -s 2 -o lang.tdt || exit 1;"
                         "for i in $(seq 300); do"
                         "  \"$0\" -s 1 & \"$0\" -s 2 || exit 1; wait $! || exit 1;"
                         "  cmp -s drucker.tdt kurz.tdt || cmp -s drucker.tdt lang.tdt || echo $i;"
                         "done");
  ASSERT_EQ(run.status, testsupport::ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(run.out, "") << "the pairs that left neither driver whole";
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::equivalent(dir.path() / "drucker.tdt", dir.path() / "zweiter.tdt"));
}

// Another holder of the lock: the writer waits for it, and writes once it is given back.
TEST(InPlaceWriters, WaitForTheLockThenWrite) {
  const TempDir dir;
  LockedOutput lock(dir.path());
  ASSERT_TRUE(lock.Locked());
  std::thread release([&lock] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    lock.Release();
  });
  const auto start = std::chrono::steady_clock::now();
  const auto run = Shell(dir.path(), "exec \"$0\" --compile=t.txt -o out.dat");
  const auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_EQ(run.status, testsupport::ExitStatus::Exited(0)) << run.err;
  EXPECT_GE(waited, std::chrono::milliseconds(500));
  EXPECT_EQ(ReadFile(dir.path() / "zweiter.dat"), Collection({Record().Name("Neu")}));
}

// A lock that stays held: after 5 seconds, access denied, and the file as it was.
TEST(InPlaceWriters, GiveUpOnALockThatStaysHeld) {
  const TempDir dir;
  const LockedOutput lock(dir.path());
  ASSERT_TRUE(lock.Locked());
  const auto run = Shell(dir.path(), "exec \"$0\" --compile=t.txt -o out.dat");
  EXPECT_EQ(run.status, testsupport::ExitStatus::Exited(5));
  EXPECT_EQ(run.err, "dat2tdt: out.dat: Zugriff verweigert (Fehler 5 beim Anlegen)\n");
  EXPECT_EQ(ReadFile(dir.path() / "out.dat"), "alt");
}

}  // namespace
}  // namespace e2e
