// The loader: every record of drucker.dat byte for byte into the table, and its stops.
#include "converter/table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/drucker_fixture.h"
#include "support/scratch.h"

namespace {

using testsupport::NoiseRecord;
using testsupport::NoiseRecords;

namespace fs = std::filesystem;
using converter::Anzahl;
using converter::Coll;
using testsupport::CaseName;
using testsupport::ExitStatus;
using testsupport::PrintTo;
using testsupport::RunInChild;

constexpr const char* kDat = "drucker.dat";
constexpr std::size_t kSize = testsupport::kRecordSize;

bool Holds(int entry, const std::string& record) {
  return Coll[static_cast<std::size_t>(entry)] &&
         std::memcmp(Coll[static_cast<std::size_t>(entry)].get(), record.data(), kSize) == 0;
}

class EinlesenTest : public ::testing::TestWithParam<int> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(EinlesenTest, StoresTheRecordsByteForByteInFileOrder) {
  const int records = GetParam();
  const int loaded = std::min(records, 1000);
  testsupport::WriteFile(kDat, NoiseRecords(records));

  converter::einlesen();

  ASSERT_EQ(Anzahl, loaded);
  EXPECT_FALSE(Coll[0]);
  for (int i = 1; i <= loaded; ++i) EXPECT_TRUE(Holds(i, NoiseRecord(i))) << "entry " << i;
  for (int i = loaded + 1; i <= 1000; ++i) EXPECT_FALSE(Coll[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(testsupport::ReadFile(kDat), NoiseRecords(records)) << "drucker.dat is only read";
}

// Empty, a few, a full table, and one record more than the table holds (left out).
INSTANTIATE_TEST_SUITE_P(Sizes, EinlesenTest, ::testing::Values(0, 3, 65, 1000, 1001));

TEST(EinlesenTable, KeepsTheBytesAfterEachFieldsLength) {
  convtest::ScratchCwd cwd;
  // init: length 1, then ESC and bytes after it; name: length 3 of "Abcdef".
  const auto record = testsupport::Record()
                          .Name("Abcdef")
                          .Poke(4, 3)
                          .Set(testsupport::kInit, std::string("\x1b"
                                                               "E\0F",
                                                               4))
                          .Poke(30, 1);
  testsupport::WriteFile(kDat, record.Bytes());

  converter::einlesen();

  ASSERT_EQ(Anzahl, 1);
  EXPECT_TRUE(Holds(1, record.Bytes()));
  EXPECT_EQ(Coll[1]->init.Length, 1);
  EXPECT_EQ(Coll[1]->init.Chars[3], 'F');
  EXPECT_EQ(converter::NameText(*Coll[1]), "Abc");
}

// A stopped load, seen from a child run as a user that permission bits apply to: its line and
// status, and what the table held at the end.
struct Stop {
  const char* name;
  std::function<void()> prepare;
  const char* out;
  int status;
};

class EinlesenStopTest : public ::testing::TestWithParam<Stop> {
 protected:
  convtest::ScratchCwd cwd_;
};

void ReportTableAtExit() {
  std::atexit([] {
    std::string report = "Anzahl " + std::to_string(Anzahl);
    for (int i = 1; i <= Anzahl; ++i) report += Holds(i, NoiseRecord(i)) ? " ok" : " differs";
    std::printf("%s\n", report.c_str());
    std::fflush(stdout);
  });
}

TEST_P(EinlesenStopTest, StopsWithItsNumber) {
  const Stop& c = GetParam();
  ASSERT_TRUE(convtest::GiveToChild(cwd_.path()));
  c.prepare();
  const auto run = RunInChild([] {
    convtest::BecomeChildUser();
    ReportTableAtExit();
    converter::einlesen();
  });
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.status, ExitStatus::Exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EinlesenStopTest,
    ::testing::Values(
        // The whole records are read and stored before the remainder is found short.
        Stop{"ThreeRecordsAndOneByte", [] { testsupport::WriteFile(kDat, NoiseRecords(3) + "x"); },
             "Runtime error 100 at read drucker.dat.\nAnzahl 3 ok ok ok\n", 100},
        Stop{"OnlyPartOfARecord",
             [] { testsupport::WriteFile(kDat, NoiseRecords(1).substr(0, 577)); },
             "Runtime error 100 at read drucker.dat.\nAnzahl 0\n", 100},
        Stop{"Missing", [] {}, "Runtime error 002 at open drucker.dat.\nAnzahl 0\n", 2},
        Stop{"Directory", [] { fs::create_directory(kDat); },
             "Runtime error 005 at open drucker.dat.\nAnzahl 0\n", 5},
        // The user's own link: one of another user would be refused before it loops.
        Stop{"LinkLoop",
             [] {
               fs::create_symlink(kDat, kDat);
               convtest::GiveToChild(kDat);
             },
             "Runtime error 003 at open drucker.dat.\nAnzahl 0\n", 3},
        Stop{"Unreadable",
             [] {
               testsupport::WriteFile(kDat, NoiseRecords(1));
               fs::permissions(kDat, fs::perms(0200));
               convtest::GiveToChild(kDat);
             },
             "Runtime error 005 at open drucker.dat.\nAnzahl 0\n", 5}),
    CaseName());

// A collection named otherwise is loaded instead of drucker.dat, and named in a stop.
TEST(EinlesenTable, LoadsTheNamedFile) {
  convtest::ScratchCwd cwd;
  testsupport::WriteFile(kDat, NoiseRecords(1));
  testsupport::WriteFile("andere.dat", NoiseRecords(2));
  converter::einlesen("andere.dat");
  ASSERT_EQ(Anzahl, 2);
  EXPECT_TRUE(Holds(2, NoiseRecord(2)));
  const auto run = RunInChild([] { converter::einlesen("fehlt.dat"); });
  EXPECT_EQ(run.out, "Runtime error 002 at open fehlt.dat.\n");
}

// A copy of the collection takes every record, past the 1000 of the table too.
class ReadAllTest : public ::testing::TestWithParam<int> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(ReadAllTest, GivesEveryRecordInFileOrder) {
  testsupport::WriteFile("a.dat", NoiseRecords(GetParam()));
  const std::vector<converter::Druckerdef> records = converter::ReadAll("a.dat");
  ASSERT_EQ(records.size(), static_cast<std::size_t>(GetParam()));
  std::string bytes(records.size() * kSize, '\0');
  if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
  EXPECT_EQ(bytes, NoiseRecords(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadAllTest, ::testing::Values(0, 1, 64, 65, 1001));

TEST(ReadAll, StopsOnARecordCutShort) {
  convtest::ScratchCwd cwd;
  testsupport::WriteFile("a.dat", NoiseRecords(65) + "x");
  const auto run = RunInChild([] { converter::ReadAll("a.dat"); });
  EXPECT_EQ(run.out, "Runtime error 100 at read a.dat.\n");
  EXPECT_EQ(run.status, ExitStatus::Exited(100));
}

}  // namespace
