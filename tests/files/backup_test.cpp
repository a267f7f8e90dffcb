// Backups as cp makes them: the names and controls, and what the atomic and the in-place write
// keep of the old file, a failed write included.
#include "files/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/file_layer.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/drucker_fixture.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using converter::Backup;
using converter::BackupControl;
using converter::Named;
using converter::WriteCalls;
using testsupport::CaseName;
using testsupport::ExitStatus;
using testsupport::PrintTo;
using testsupport::ReadFile;
using Names = std::vector<std::string>;

constexpr const char* kTdt = "drucker.tdt";
const std::string kOld = "TDT\r\nalt\r\n";
const std::string kNew = "TDT\r\nneu\r\n";

TEST(BackupControl, TakesCpsValuesAndTheirUnambiguousAbbreviations) {
  struct Case {
    const char* value;
    std::optional<BackupControl> control;
  };
  for (const Case& c : std::vector<Case>{
           {"none", BackupControl::kNone},
           {"off", BackupControl::kNone},
           {"simple", BackupControl::kSimple},
           {"never", BackupControl::kSimple},
           {"existing", BackupControl::kExisting},
           {"nil", BackupControl::kExisting},
           {"numbered", BackupControl::kNumbered},
           {"t", BackupControl::kNumbered},
           {"nu", BackupControl::kNumbered},
           {"e", BackupControl::kExisting},
           {"s", BackupControl::kSimple},
           {"n", std::nullopt},  // none, never, nil, numbered
           {"ne", BackupControl::kSimple},
           {"", std::nullopt},
           {"simpler", std::nullopt},
       }) {
    EXPECT_EQ(converter::ParseBackupControl(c.value), c.control) << c.value;
  }
}

TEST(BackupSuffix, IsTheOptionElseAUsableVariableElseTilde) {
  struct Case {
    std::optional<std::string> given;
    const char* env;  // nullptr: unset
    const char* suffix;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, nullptr, "~"},
                                         {std::nullopt, ".alt", ".alt"},
                                         {std::nullopt, "", "~"},
                                         {std::nullopt, "x/y", "~"},
                                         {".bak", ".alt", ".bak"}}) {
    if (c.env != nullptr) {
      ::setenv("SIMPLE_BACKUP_SUFFIX", c.env, 1);
    } else {
      ::unsetenv("SIMPLE_BACKUP_SUFFIX");
    }
    EXPECT_EQ(converter::BackupSuffix(c.given), c.suffix) << (c.env ? c.env : "(unset)");
  }
  ::unsetenv("SIMPLE_BACKUP_SUFFIX");
}

// The files there before, the control, and the one file the write adds.
struct Naming {
  const char* name;
  Names before;
  BackupControl control;
  const char* added;  // "" for none
};

class BackupNaming : public ::testing::TestWithParam<Naming> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(BackupNaming, AddsTheBackupCpWouldMakeHoldingTheOldBytes) {
  const Naming& n = GetParam();
  testsupport::WriteFile(kTdt, kOld);
  for (const std::string& name : n.before) testsupport::WriteFile(name, "früher");

  converter::WriteFile(kTdt, kNew, Named::kByProgram, {}, Backup{n.control, ".alt"});

  Names expected = n.before;
  expected.push_back(kTdt);
  if (*n.added != '\0') expected.push_back(n.added);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cwd_.Entries(), expected);
  EXPECT_EQ(ReadFile(kTdt), kNew);
  if (*n.added != '\0') {
    EXPECT_EQ(ReadFile(n.added), kOld);
  }
  for (const std::string& name : n.before) EXPECT_EQ(ReadFile(name), "früher") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, BackupNaming,
    ::testing::Values(
        Naming{"None", {}, BackupControl::kNone, ""},
        Naming{"Simple", {}, BackupControl::kSimple, "drucker.tdt.alt"},
        Naming{"NumberedFirst", {}, BackupControl::kNumbered, "drucker.tdt.~1~"},
        Naming{"NumberedAfterTheHighest",
               {"drucker.tdt.~1~", "drucker.tdt.~9~", "drucker.tdt.~x~", "andere.tdt.~20~"},
               BackupControl::kNumbered,
               "drucker.tdt.~10~"},
        Naming{"ExistingWithoutNumbered", {}, BackupControl::kExisting, "drucker.tdt.alt"},
        Naming{"ExistingWithNumbered",
               {"drucker.tdt.~2~"},
               BackupControl::kExisting,
               "drucker.tdt.~3~"}),
    CaseName());

// The simple backup that replaced an older one holds the bytes just replaced.
TEST(BackupNamingOld, SimpleBackupIsReplacedWithTheOldBytes) {
  const convtest::ScratchCwd cwd;
  testsupport::WriteFile(kTdt, kOld);
  testsupport::WriteFile("drucker.tdt~", "früher");
  converter::WriteFile(kTdt, kNew, Named::kByProgram, {}, Backup{BackupControl::kSimple, "~"});
  EXPECT_EQ(ReadFile("drucker.tdt~"), kOld);
}

ino_t Inode(const char* name) {
  struct stat st {};
  if (::stat(name, &st) != 0) ADD_FAILURE() << name;
  return st.st_ino;
}

int g_writes = 0;
// The first write goes half out, then the disk is full.
ssize_t HalfThenNoSpace(int fd, const void* data, std::size_t size) {
  if (g_writes++ == 0) return ::write(fd, data, size / 2);
  errno = ENOSPC;
  return -1;
}

// The two ways a file is written, each with a write that succeeds and one that fails.
struct Way {
  const char* name;
  bool in_place;  // a second hard link keeps the replacement away
  bool fails;
};

class BackupWay : public ::testing::TestWithParam<Way> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(BackupWay, KeepsTheOldBytesWholeUnderTheBackupsName) {
  const Way& w = GetParam();
  testsupport::WriteFile(kTdt, kOld);
  ASSERT_EQ(::chmod(kTdt, 0640), 0);
  if (w.in_place) fs::create_hard_link(kTdt, "zweit.tdt");
  const ino_t old_inode = Inode(kTdt);
  g_writes = 0;
  WriteCalls calls;
  if (w.fails) calls.write = HalfThenNoSpace;

  const auto run = testsupport::RunInChild([&calls] {
    converter::WriteFile(kTdt, kNew, Named::kByProgram, calls, Backup{BackupControl::kSimple, "~"});
  });

  EXPECT_EQ(run.status, ExitStatus::Exited(w.fails ? 101 : 0)) << run.out;
  if (w.fails && !w.in_place) {
    // The replacement never got to its rename: the old file is untouched, and no backup was
    // needed for it.
    EXPECT_EQ(ReadFile(kTdt), kOld);
    EXPECT_FALSE(fs::exists("drucker.tdt~"));
    return;
  }
  EXPECT_EQ(ReadFile("drucker.tdt~"), kOld);
  EXPECT_EQ(fs::status("drucker.tdt~").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (!w.fails) {
    EXPECT_EQ(ReadFile(kTdt), kNew);
  }
  if (w.in_place) {
    // A copy: a link would have been written over along with the file.
    EXPECT_NE(Inode("drucker.tdt~"), old_inode);
    EXPECT_EQ(Inode(kTdt), old_inode);
    EXPECT_EQ(fs::hard_link_count(kTdt), 2u);
  } else {
    // The old file itself, under its new name; the write went to a new file.
    EXPECT_EQ(Inode("drucker.tdt~"), old_inode);
    EXPECT_NE(Inode(kTdt), old_inode);
    EXPECT_EQ(fs::hard_link_count(kTdt), 1u);
    EXPECT_EQ(fs::hard_link_count("drucker.tdt~"), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, BackupWay,
                         ::testing::Values(Way{"Atomic", false, false},
                                           Way{"AtomicFailing", false, true},
                                           Way{"InPlace", true, false},
                                           Way{"InPlaceFailing", true, true}),
                         CaseName());

}  // namespace
