// The Windows file layer on Wine's files: drucker.tdt replaced whole or not at all, the stops
// for read-only files, files held by another program and a full disk, hard links written in
// place, and names beyond any code page.
#include "files/file_layer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/drucker_fixture.h"

namespace {

using converter::IoKind;
using converter::Named;
using converter::WriteCalls;
using testsupport::PrintTo;

constexpr const char* kTdt = "drucker.tdt";
// Shares no line with kNew, so a file that is only partly written equals neither of them.
constexpr std::string_view kOld = "old text\r\n";
constexpr std::string_view kNew = "TDT\r\nV) 1.00\r\n";

// A fresh current directory for each test.
class WindowsFiles : public testing::Test {
 protected:
  // The old directory is read before the body changes it. Tests can then use bare names such as
  // drucker.tdt, as the program does.
  WindowsFiles() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~WindowsFiles() override {
    // A read-only file would stay behind.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      ::SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // Must come before dir_ is destroyed, which happens after this body: Windows does not remove a
    // directory that is a process's current one.
    std::filesystem::current_path(old_);
  }
  // The complete listing, which the tests compare whole so that a forgotten temporary file or an
  // unexpected backup fails them.
  std::vector<std::string> Entries() const { return testsupport::Entries(dir_.path()); }

  testsupport::TempDir dir_;
  std::filesystem::path old_;
};

TEST(PcErrorNumber, MapsSystemErrorsToPcNumbers) {
  struct Case {
    DWORD err;
    IoKind kind;
    int pc;
  };
  // ERROR_GEN_FAILURE stands for errors without a number of their own. For these the kind of
  // access decides: 5 on opening, 100 on reading, 101 on writing. The listed errors, such as a
  // full disk, have a fixed number.
  for (const Case& c :
       {Case{ERROR_FILE_NOT_FOUND, IoKind::kOpen, 2}, Case{ERROR_PATH_NOT_FOUND, IoKind::kOpen, 3},
        Case{ERROR_INVALID_NAME, IoKind::kOpen, 3},
        Case{ERROR_TOO_MANY_OPEN_FILES, IoKind::kOpen, 4},
        Case{ERROR_ACCESS_DENIED, IoKind::kWrite, 5},
        Case{ERROR_SHARING_VIOLATION, IoKind::kOpen, 5},
        Case{ERROR_LOCK_VIOLATION, IoKind::kWrite, 5}, Case{ERROR_DISK_FULL, IoKind::kWrite, 101},
        Case{ERROR_HANDLE_DISK_FULL, IoKind::kWrite, 101},
        Case{ERROR_GEN_FAILURE, IoKind::kOpen, 5}, Case{ERROR_GEN_FAILURE, IoKind::kRead, 100},
        Case{ERROR_GEN_FAILURE, IoKind::kWrite, 101}}) {
    EXPECT_EQ(converter::PcErrorNumber(c.err, c.kind), c.pc) << c.err;
  }
}

TEST_F(WindowsFiles, ReplacesTheOldFileWhole) {
  testsupport::WriteFile(kTdt, kOld);
  converter::WriteFile(kTdt, kNew);
  EXPECT_EQ(testsupport::ReadFile(kTdt), kNew);
  // Besides the contents, no temporary file may remain next to the new one.
  EXPECT_EQ(Entries(), std::vector<std::string>{kTdt});
}

TEST_F(WindowsFiles, MakesANewFile) {
  converter::WriteFile(kTdt, kNew);
  EXPECT_EQ(testsupport::ReadFile(kTdt), kNew);
  EXPECT_EQ(Entries(), std::vector<std::string>{kTdt});
}

TEST_F(WindowsFiles, NamesBeyondAnyCodePage) {
  const std::string name = "dr\u00fccker \u20ac \u65e5\u672c.tdt";
  converter::WriteFile(name, kNew, Named::kByUser);
  // The name is UTF-8. A path made from a plain std::string would be read in the system's code
  // page and name another file, so the bytes go through a u8string.
  const std::filesystem::path path(std::u8string(name.begin(), name.end()));
  EXPECT_EQ(testsupport::ReadFile(path), kNew);
  converter::InputFile in(name, Named::kByUser);
  Byte buffer[64];
  // The buffer is larger than the 14 bytes of kNew, so one read takes the whole file and returns
  // its real length.
  EXPECT_EQ(in.Read(buffer), kNew.size());
  in.Close();
}

TEST_F(WindowsFiles, WritesAFileWithFurtherHardLinksInPlace) {
  testsupport::WriteFile("other.tdt", kOld);
  ASSERT_TRUE(::CreateHardLinkW(L"drucker.tdt", L"other.tdt", nullptr)) << ::GetLastError();
  // Replacing the file by a new one would cut the link: other.tdt would keep the old text. Reading
  // the new text through the other name proves that the same file was written.
  converter::WriteFile(kTdt, kNew);
  EXPECT_EQ(testsupport::ReadFile("other.tdt"), kNew) << "the link still shares the file";
  EXPECT_EQ(Entries(), (std::vector<std::string>{kTdt, "other.tdt"}));
}

// Backups as cp names them: the old file under its backup's name, replaced or in place.
TEST_F(WindowsFiles, KeepsTheOldFileAsItsBackup) {
  // Numbered backups take the next free number, so the oldest has the lowest. The first write puts
  // kOld in .~1~, and the second puts kNew in .~2~, leaving "third" as the current file.
  const converter::Backup numbered{converter::BackupControl::kNumbered, "~"};
  testsupport::WriteFile(kTdt, kOld);
  converter::WriteFile(kTdt, kNew, Named::kByProgram, {}, numbered);
  converter::WriteFile(kTdt, "third", Named::kByProgram, {}, numbered);
  EXPECT_EQ(testsupport::ReadFile(kTdt), "third");
  EXPECT_EQ(testsupport::ReadFile("drucker.tdt.~1~"), kOld);
  EXPECT_EQ(testsupport::ReadFile("drucker.tdt.~2~"), kNew);
  // In place (a further hard link): the old bytes copied first.
  ASSERT_TRUE(::CreateHardLinkW(L"other.tdt", L"drucker.tdt", nullptr)) << ::GetLastError();
  // The old file cannot simply be renamed to its backup here, as other.tdt has to go on sharing
  // it. So the backup is a copy, made before the first new byte is written, and holds "third".
  converter::WriteFile(kTdt, kNew, Named::kByProgram, {},
                       {converter::BackupControl::kSimple, ".alt"});
  EXPECT_EQ(testsupport::ReadFile("other.tdt"), kNew);
  EXPECT_EQ(testsupport::ReadFile("drucker.tdt.alt"), "third");
  EXPECT_EQ(Entries(), (std::vector<std::string>{kTdt, "drucker.tdt.alt", "drucker.tdt.~1~",
                                                 "drucker.tdt.~2~", "other.tdt"}));
}

// Another writer holds the lock of a file written in place: after the wait, access denied
// and nothing written.
void WriteWhileLocked() {
  // Sharing is allowed for reading and writing, so opening the file again succeeds and only the
  // lock stands in the way. The handle stays open until the process ends; closing it would free
  // the lock.
  const HANDLE other =
      ::CreateFileW(L"drucker.tdt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  // Offset 0 with the greatest length locks every byte the file could have.
  OVERLAPPED whole{};
  if (other == INVALID_HANDLE_VALUE ||
      !::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    // Differs from the expected status 5, so a setup that failed cannot pass for the stop under
    // test.
    std::exit(99);
  }
  converter::WriteFile(kTdt, kNew);
}

TEST_F(WindowsFiles, AFileWrittenInPlaceWaitsForAnotherWritersLock) {
  testsupport::WriteFile("other.tdt", kOld);
  ASSERT_TRUE(::CreateHardLinkW(L"drucker.tdt", L"other.tdt", nullptr)) << ::GetLastError();
  // The stop ends the process, so it runs in a child process. A WriteFile that returned normally
  // would also fail here.
  EXPECT_EXIT(WriteWhileLocked(), testing::ExitedWithCode(5), "");
  EXPECT_EQ(testsupport::ReadFile(kTdt), kOld);
}

// Failures: the stop's number, the old file whole, no temporary file left.
BOOL WINAPI FailingWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  ::SetLastError(ERROR_DISK_FULL);
  // FALSE only says that the call failed; the reason is read from the last error, which must
  // therefore be set before returning.
  return FALSE;
}
BOOL WINAPI FailingFlush(HANDLE) {
  ::SetLastError(ERROR_DISK_FULL);
  return FALSE;
}
// A sharing violation maps to 5, which tells this failure apart from the full disk's 101.
BOOL WINAPI FailingReplace(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
  ::SetLastError(ERROR_SHARING_VIOLATION);
  return FALSE;
}
BOOL WINAPI FailingMove(LPCWSTR, LPCWSTR, DWORD) {
  ::SetLastError(ERROR_SHARING_VIOLATION);
  return FALSE;
}

enum class Fault { kReadOnly, kHeldByAnother, kDiskFull, kFlushFails, kCannotReplace };
struct FaultCase {
  const char* name;
  Fault fault;
  int status;
};

// WindowsFiles is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Faults : public WindowsFiles, public testing::WithParamInterface<FaultCase> {};

void WriteWith(Fault fault) {
  // Calls that a case does not replace stay as they are in the other tests and do the real work. A
  // disk that is full is thus met only after the earlier steps have succeeded.
  WriteCalls calls;
  switch (fault) {
    case Fault::kReadOnly:
      ::SetFileAttributesW(L"drucker.tdt", FILE_ATTRIBUTE_READONLY);
      break;
    // The handle is not closed, so the file is still held while WriteFile runs below. The end of
    // the child process frees it.
    case Fault::kHeldByAnother:
      // Opened without sharing, as an editor holds a file.
      ::CreateFileW(L"drucker.tdt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      break;
    case Fault::kDiskFull:
      calls.write = FailingWrite;
      break;
    case Fault::kFlushFails:
      calls.flush = FailingFlush;
      break;
    // Both calls fail, so there is no second way to bring the new file to its name once the first
    // has failed.
    case Fault::kCannotReplace:
      calls.replace = FailingReplace;
      calls.move = FailingMove;
      break;
  }
  converter::WriteFile(kTdt, kNew, Named::kByProgram, calls);
}

TEST_P(Faults, StopWithTheOldFileWholeAndNoTemporaryFile) {
  testsupport::WriteFile(kTdt, kOld);
  EXPECT_EXIT(WriteWith(GetParam().fault), testing::ExitedWithCode(GetParam().status), "");
  EXPECT_EQ(testsupport::ReadFile(kTdt), kOld);
  // The new text may have been written to a temporary file before the stop, so the stop has to
  // remove that file before it ends the process.
  EXPECT_EQ(Entries(), std::vector<std::string>{kTdt});
}

// Failures in getting at the old file or its name give 5, while those in storing the new bytes
// give 101, also when only the flush reports them.
INSTANTIATE_TEST_SUITE_P(Table, Faults,
                         testing::Values(FaultCase{"ReadOnly", Fault::kReadOnly, 5},
                                         FaultCase{"HeldByAnother", Fault::kHeldByAnother, 5},
                                         FaultCase{"DiskFull", Fault::kDiskFull, 101},
                                         FaultCase{"FlushFails", Fault::kFlushFails, 101},
                                         FaultCase{"CannotReplace", Fault::kCannotReplace, 5}),
                         testsupport::CaseName());

TEST_F(WindowsFiles, OpenStopsForAMissingFileAndAFolder) {
  // Missing is 2 and a folder of that name is 5, so the message can tell the two apart. Writing to
  // the folder gives 5 as well and must leave it a folder.
  EXPECT_EXIT(converter::InputFile("drucker.dat"), testing::ExitedWithCode(2), "");
  std::filesystem::create_directory("drucker.dat");
  EXPECT_EXIT(converter::InputFile("drucker.dat"), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(converter::WriteFile("drucker.dat", kNew), testing::ExitedWithCode(5), "");
  EXPECT_TRUE(std::filesystem::is_directory("drucker.dat"));
}

}  // namespace
