// The sample collection: drucker.dat is what the program's --compile makes of drucker.txt, and
// its 38 records are sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/table.h"
#include "support/drucker_fixture.h"
#include "support/pty_runner.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ExitStatus;
using testsupport::PrintTo;

const fs::path kExamples = fs::path(DAT2TDT_SOURCE_DIR) / "examples";

TEST(Sample, CommittedCollectionIsWhatCompileMakesOfItsSource) {
  convtest::ScratchCwd cwd;
  testsupport::PtyOptions options;
  options.argv = {DAT2TDT_BINARY, "--compile=" + (kExamples / "drucker.txt").string(),
                  "--output=made.dat"};
  const auto run = testsupport::RunWithoutTerminal(options, std::chrono::seconds(30));
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(testsupport::ReadFile("made.dat"), testsupport::ReadFile(kExamples / "drucker.dat"))
      << "examples/drucker.dat is stale: dat2tdt --compile=examples/drucker.txt "
         "--output=examples/drucker.dat";
}

// Every record is well formed, and every sequence the writer puts out survives it whole:
// no 0 byte within its length, which the TDT format would drop.
TEST(Sample, RecordsAreWellFormed) {
  convtest::ScratchCwd cwd;
  fs::copy_file(kExamples / "drucker.dat", "drucker.dat");
  converter::einlesen();
  ASSERT_EQ(converter::Anzahl, 38);
  bool cp437_name = false;
  for (Word i = 1; i <= converter::Anzahl; ++i) {
    const converter::Druckerdef& d = *converter::Coll[i];
    const std::string name = converter::NameText(d);
    SCOPED_TRACE(name);
    EXPECT_GE(d.name.Length, 1);
    cp437_name = cp437_name || name == "B\x81rodrucker 24 Nadeln";
    const converter::ShortString25* fields = &d.name;
    for (std::size_t j = 0; j < 22; ++j) {
      const converter::ShortString25& f = fields[j];
      ASSERT_LE(f.Length, 25) << "field " << j;
      for (std::size_t x = f.Length; x < 25; ++x) EXPECT_EQ(f.Chars[x], 0) << "field " << j;
      if (j >= 1 && j <= 15) {
        for (std::size_t x = 0; x < f.Length; ++x) EXPECT_NE(f.Chars[x], 0) << "field " << j;
      }
    }
  }
  EXPECT_TRUE(cp437_name) << "the umlaut names are in code page 437";
}

}  // namespace
