// The sample collection and its maker mkdat: drucker.dat is what mkdat makes of drucker.txt,
// its records are sound, and mkdat turns its source faithfully into records or refuses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/table.h"
#include "scratch.h"
#include "support/case_name.h"
#include "support/drucker_fixture.h"
#include "support/pty_runner.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::ExitStatus;
using testsupport::PrintTo;

const fs::path kExamples = fs::path(DAT2TDT_SOURCE_DIR) / "examples";

testsupport::DetachedRun Mkdat(const std::string& input, const std::string& output) {
  testsupport::PtyOptions options;
  options.argv = {DAT2TDT_MKDAT, input, output};
  return testsupport::RunWithoutTerminal(options, std::chrono::seconds(30));
}

TEST(Sample, CommittedCollectionIsWhatMkdatMakesOfItsSource) {
  convtest::ScratchCwd cwd;
  const auto run = Mkdat((kExamples / "drucker.txt").string(), "made.dat");
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(testsupport::ReadFile("made.dat"), testsupport::ReadFile(kExamples / "drucker.dat"))
      << "examples/drucker.dat is stale: rebuild it with mkdat from examples/drucker.txt";
}

// Every record is well formed, and every sequence the writer puts out survives it whole:
// no 0 byte within its length, which the TDT format would drop.
TEST(Sample, RecordsAreWellFormed) {
  convtest::ScratchCwd cwd;
  fs::copy_file(kExamples / "drucker.dat", "drucker.dat");
  converter::einlesen();
  ASSERT_GT(converter::Anzahl, 0);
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

TEST(Mkdat, TurnsEachFieldIntoItsBytes) {
  convtest::ScratchCwd cwd;
  testsupport::WriteFile("in.txt",
                         "# a comment\n"
                         "name   Ärger 1\n"
                         "dele   -2\n"
                         "art    258\n"
                         "init   ESC \"@\" 7 DEL SP\n"
                         "lqaus  NUL US\r\n"
                         "\n"
                         "name   Zwei\n"
                         "like   Ärger 1\n"
                         "init\n"
                         "fettan ESC \"E ü\"\n");
  const auto run = Mkdat("in.txt", "out.dat");
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;

  // Dele -2 and Druckerart 258, little-endian; "like" copies them with every other field.
  const auto common = [] {
    testsupport::Record r;
    r.Set(testsupport::kLqaus, std::string("\0\x1f", 2));
    for (const auto& [offset, value] :
         {std::pair{0u, 0xFE}, {1u, 0xFF}, {2u, 0xFF}, {3u, 0xFF}, {576u, 0x02}, {577u, 0x01}}) {
      r.Poke(offset, static_cast<Byte>(value));
    }
    return r;
  };
  const auto first = common().Name("\x8erger 1").Set(testsupport::kInit, "\x1b@\x07\x7f ");
  const auto second = common().Name("Zwei").Set(testsupport::kFettan,
                                                "\x1b"
                                                "E \x81");
  EXPECT_EQ(testsupport::ReadFile("out.dat"), testsupport::Collection({first, second}));
}

struct BadSource {
  const char* name;
  const char* text;
  const char* message;  // the start of mkdat's complaint
};

class MkdatRefusalTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(MkdatRefusalTest, NamesTheLineAndWritesNothing) {
  convtest::ScratchCwd cwd;
  testsupport::WriteFile("in.txt", GetParam().text);
  const auto run = Mkdat("in.txt", "out.dat");
  EXPECT_EQ(run.status, ExitStatus::Exited(1));
  EXPECT_EQ(run.err.rfind(GetParam().message, 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists("out.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MkdatRefusalTest,
    ::testing::Values(
        BadSource{"UnknownField", "name A\nfett ESC\n", "mkdat: in.txt:2: unknown field"},
        BadSource{"FieldBeforeName", "init ESC\n", "mkdat: in.txt:1: \"init\" before"},
        BadSource{"FieldTwice", "name A\ninit ESC\ninit ESC\n", "mkdat: in.txt:3: \"init\" given"},
        BadSource{"TooLong", "name A\ninit \"12345678901234567890123456\"\n",
                  "mkdat: in.txt:2: init has more than 25"},
        BadSource{"NameTooLong", "name 12345678901234567890123456\n",
                  "mkdat: in.txt:1: the name has more"},
        BadSource{"ByteAbove255", "name A\ninit 256\n", "mkdat: in.txt:2: \"256\" is not"},
        BadSource{"UnknownToken", "name A\ninit ESCAPE\n", "mkdat: in.txt:2: unknown token"},
        BadSource{"OpenQuote", "name A\ninit \"abc\n", "mkdat: in.txt:2: a quoted text"},
        BadSource{"NotInCp437", "name A \xe2\x82\xac\n", "mkdat: in.txt:1: a character"},
        BadSource{"NotUtf8", "name A \xfc\n", "mkdat: in.txt:1: not UTF-8"},
        BadSource{"LikeUnknown", "name A\nlike B\n", "mkdat: in.txt:2: no earlier printer"},
        BadSource{"LikeLate", "name A\nname B\ninit ESC\nlike A\n",
                  "mkdat: in.txt:4: \"like\" after"},
        BadSource{"NoPrinter", "# nothing\n", "mkdat: in.txt: no printer"}),
    CaseName());

}  // namespace
