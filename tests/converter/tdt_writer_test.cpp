// The TDT writer: the 27 lines of drucker.tdt for a loaded record, and what it refuses.
#include "converter/tdt_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/table.h"
#include "support/case_name.h"
#include "support/drucker_fixture.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::Field;
using testsupport::PrintTo;
using testsupport::Record;

// The name einlesen reads when it is called without an argument, so it cannot be chosen freely
// here.
constexpr const char* kDat = "drucker.dat";
constexpr const char* kTdt = "drucker.tdt";
// Passed to ExpectedTdt as the eighth line; the same words stand in the literal text of the first
// test.
constexpr const char* kLine8 = "; im Projekt TARVOS erstellt mit dat2tdt";

class SchreibenTest : public ::testing::Test {
 protected:
  // Loads `records` as drucker.dat and writes entry n.
  void Write(const std::vector<Record>& records, Word n) {
    // schreiben gets only an entry number and takes the record from the table that einlesen fills,
    // so the file has to be loaded first. The table outlives a test, and each load has to replace
    // what an earlier one left.
    testsupport::WriteFile(kDat, testsupport::Collection(records));
    converter::einlesen();
    converter::schreiben(n);
  }
  // A collection of one record, so the record is entry 1. The result is the raw text with its CR
  // LF pairs.
  std::string Written(const Record& record) {
    Write({record}, 1);
    return testsupport::ReadFile(kTdt);
  }
  // Line `number` (1-based) of drucker.tdt for `record`, without its CR LF.
  std::string Line(const Record& record, std::size_t number) {
    return NumberedLine(Written(record), number);
  }
  static std::string NumberedLine(const std::string& text, std::size_t number) {
    std::size_t begin = 0;
    for (std::size_t i = 1; i < number; ++i) begin = text.find("\r\n", begin) + 2;
    return text.substr(begin, text.find("\r\n", begin) - begin);
  }

  convtest::ScratchCwd cwd_;
};

TEST_F(SchreibenTest, WritesTheWholeFileForAPlainRecord) {
  const std::string expected =
      "TDT\r\n"
      "V) 1.00\r\n"
      "; Dies ist eine TDT Datei f\x81r den\r\n"
      ";\r\n"
      "N) Testdrucker\r\n"
      ";\r\n"
      "; Das KOLMAR Programmpaket ist eine Druckertreiber-Sammlung f\x81r\r\n"
      "; im Projekt TARVOS erstellt mit dat2tdt\r\n"
      ";\r\n"
      "; Dezimal-Zeichen mit f\x81hrendem #\r\n"
      "; Variablen als n\r\n"
      ";\r\n"
      " 1)   ; Initialisierung des Druckers\r\n"
      " 2) #27 #69   ; FettAn\r\n"
      " 3)   ; FettAus\r\n"
      " 4)   ; UnterAn\r\n"
      " 5)   ; UnterAus\r\n"
      " 6)   ; BreitAn\r\n"
      " 7)   ; BreitAus\r\n"
      " 8)   ; KursivAn\r\n"
      " 9)   ; KursivAus\r\n"
      "10)   ; HochAn\r\n"
      "11)   ; HochAus\r\n"
      "12)   ; TiefAn\r\n"
      "13)   ; TiefAus\r\n"
      "14)   ; SchmalAn\r\n"
      "15)   ; SchmalAus\r\n";
  // The string is split because E is a hex digit and would otherwise be taken into the \x1b
  // escape. ESC and E are bytes 27 and 69, the "#27 #69" of entry 2.
  const Record record = Record()
                            .Name("Testdrucker")
                            .Set(testsupport::kFettan,
                                 "\x1b"
                                 "E");
  EXPECT_EQ(Written(record), expected);
  // The helper is checked here against a text written out in full, which lets the later tests
  // compare with the helper alone.
  EXPECT_EQ(Written(record), testsupport::ExpectedTdt(record, kLine8));
}

// Each entry line takes its own field: field k holds the byte k.
TEST_F(SchreibenTest, EachEntryLineWritesItsOwnField) {
  struct Row {
    Field field;
    const char* line;
  };
  const Row rows[] = {
      {testsupport::kInit, " 1) #1   ; Initialisierung des Druckers"},
      {testsupport::kFettan, " 2) #2   ; FettAn"},
      {testsupport::kFettaus, " 3) #3   ; FettAus"},
      {testsupport::kUnteran, " 4) #4   ; UnterAn"},
      {testsupport::kUnteraus, " 5) #5   ; UnterAus"},
      {testsupport::kBreitan, " 6) #6   ; BreitAn"},
      {testsupport::kBreitaus, " 7) #7   ; BreitAus"},
      {testsupport::kKursivan, " 8) #8   ; KursivAn"},
      {testsupport::kKursivaus, " 9) #9   ; KursivAus"},
      {testsupport::kHochan, "10) #10   ; HochAn"},
      {testsupport::kHochaus, "11) #11   ; HochAus"},
      {testsupport::kTiefan, "12) #12   ; TiefAn"},
      {testsupport::kTiefaus, "13) #13   ; TiefAus"},
      {testsupport::kSchmalan, "14) #14   ; SchmalAn"},
      {testsupport::kSchmalaus, "15) #15   ; SchmalAus"},
  };
  Record record = Record().Name("Zeilen");
  for (const Row& row : rows) {
    // The field's own number serves as its content, so two lines that swapped their fields would
    // show each other's numbers.
    record.Set(row.field, std::string(1, static_cast<char>(row.field)));
  }
  const std::string text = Written(record);
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(NumberedLine(text, 13 + k), rows[k].line);
  }
  EXPECT_EQ(text, testsupport::ExpectedTdt(record, kLine8));
}

struct Sequence {
  const char* name;
  std::string bytes;                       // the field's characters as stored
  // Position 0 is the length byte itself and 1 to 25 are the characters.
  std::vector<std::pair<int, int>> pokes;  // (position, byte) set after the length
  std::string line;                        // entry line 2 (fettan)
};

class SequenceTest : public SchreibenTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SequenceTest, WritesEveryNonZeroByteOfThe25Positions) {
  const Sequence& c = GetParam();
  Record record = Record().Name("Folge").Set(testsupport::kFettan, c.bytes);
  // The name starts at offset 4, and each field takes 26 bytes, a length and 25 characters. init
  // is thus at 30 and fettan at 56.
  constexpr std::size_t kFettanLength = 56;
  // The pokes come after Set, which stores the characters and their length and could overwrite
  // them.
  for (const auto& [position, value] : c.pokes) {
    record.Poke(kFettanLength + static_cast<std::size_t>(position), static_cast<Byte>(value));
  }
  EXPECT_EQ(Line(record, 14), c.line);
  EXPECT_EQ(Written(record), testsupport::ExpectedTdt(record, kLine8));
}

// The writer goes by the bytes and not by the length: in AfterTheLength the length is 1, yet the
// 70 at position 2 is written. A 0 is left out wherever it stands, so 27, 0, 48 become "#27 #48".
// Byte 255 must come out as 255 and not as a negative number.
INSTANTIATE_TEST_SUITE_P(
    Fields, SequenceTest,
    ::testing::Values(Sequence{"Empty", "", {}, " 2)   ; FettAn"},
                      Sequence{
                          "ZeroInside", std::string("\x1b\0\x30", 3), {}, " 2) #27 #48   ; FettAn"},
                      Sequence{"AfterTheLength", "\x1b", {{2, 70}}, " 2) #27 #70   ; FettAn"},
                      Sequence{"OnlyAfterTheLength", "", {{25, 9}}, " 2) #9   ; FettAn"},
                      Sequence{"OneAnd255", "\x01\xff", {}, " 2) #1 #255   ; FettAn"},
                      // The length byte is not written, whatever it says.
                      Sequence{"LengthAbove25", "\x1b", {{0, 200}}, " 2) #27   ; FettAn"}),
    CaseName());

TEST_F(SchreibenTest, TwentyFiveItemsMakeTheLongestLine) {
  std::string items;
  std::string bytes;
  // 200 to 224 are 25 different bytes, each with three digits, so a lost or repeated item is
  // noticed.
  for (int i = 200; i < 225; ++i) {
    items += '#';
    items += std::to_string(i);
    items += ' ';
    bytes += static_cast<char>(i);
  }
  const std::string line = Line(Record().Name("Lang").Set(testsupport::kInit, bytes), 13);
  EXPECT_EQ(line, " 1) " + items + "  ; Initialisierung des Druckers");
  // 4 characters of " 1) ", 25 items of 5 such as "#200 ", and 32 of "  ; Initialisierung des
  // Druckers": 4 + 125 + 32 = 161. Entry 1 has the longest label, so no other line can be longer.
  EXPECT_EQ(line.size(), 161u);
}

struct Name {
  const char* name;
  Record record;
  std::string line;  // line 5
};

class NameTest : public SchreibenTest, public ::testing::WithParamInterface<Name> {};

TEST_P(NameTest, LineFiveCarriesTheName) {
  EXPECT_EQ(Line(GetParam().record, 5), GetParam().line);
}

// 25 letters, the most a name can store.
const std::string k25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// Unlike the sequences, the name does go by its length: with the length set to 3, "Abcdef" is
// written as "Abc". A length of 200 is held to the 25 stored characters, so nothing of the next
// field gets into the line.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(
        Name{"Empty", Record(), "N) "}, Name{"Full", Record().Name(k25), "N) " + k25},
        Name{"BytesAfterTheLength", Record().Name("Abcdef").Poke(4, 3), "N) Abc"},
        // A length above 25 in a damaged record: the 25 characters there are.
        Name{"Length200", Record().Name(k25).Poke(4, 200), "N) " + k25},
        Name{"Cp437", Record().Name("B\x81ro \xe1\xfe\xff"), "N) B\x81ro \xe1\xfe\xff"},
        // A CR or LF of the name is a blank, so the name stays on its line;
        // every other control byte is written as it stands.
        Name{"LineBreaks", Record().Name("Zeile\r\nNeu"), "N) Zeile  Neu"},
        Name{"LoneCarriageReturn", Record().Name("A\rB"), "N) A B"},
        Name{"LoneLineFeed", Record().Name("A\nB"), "N) A B"},
        Name{"OtherControlBytes", Record().Name("\x1b\t\x0c\x1a\x7f"), "N) \x1b\t\x0c\x1a\x7f"}),
    CaseName());

// Whatever the name holds, the file has its 27 lines, each ended by CR LF, and no CR or LF
// elsewhere: a record cannot add driver lines.
TEST_F(SchreibenTest, EveryNameGivesExactly27Lines) {
  struct Case {
    std::string name;
    std::string line5;
  };
  // The first name, 24 bytes long, imitates an entry line between two line breaks. CR and LF each
  // become a blank of their own, so "\r\n" gives two and the line keeps the length of the name.
  const Case cases[] = {
      {"\r\n 1) #27 #64   ; Init\r\n", "N)    1) #27 #64   ; Init  "},
      {std::string(25, '\n'), "N) " + std::string(25, ' ')},
      {std::string(25, '\r'), "N) " + std::string(25, ' ')},
      {"\n\r\n\r", "N)     "},
  };
  for (const Case& c : cases) {
    const Record record = Record().Name(c.name);
    const std::string text = Written(record);
    std::size_t lines = 0;
    std::size_t at = 0;
    // Each turn takes one line up to its CR LF and moves `at` behind it. After the last turn `at`
    // is at the end of the text only if nothing follows the final CR LF.
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      // The piece lies between two CR LF pairs, so a CR or LF found in it stands alone.
      EXPECT_EQ(text.substr(at, end - at).find_first_of("\r\n"), std::string::npos)
          << "a lone CR or LF in line " << lines + 1;
      ++lines;
    }
    EXPECT_EQ(at, text.size()) << "the text ends with CR LF";
    EXPECT_EQ(lines, 27u);
    EXPECT_EQ(NumberedLine(text, 5), c.line5);
    EXPECT_EQ(text, testsupport::ExpectedTdt(record, kLine8));
  }
}

TEST_F(SchreibenTest, FieldsItDoesNotWriteChangeNothing) {
  const Record plain = Record().Name("Gleich").Set(testsupport::kInit, "\x1b@");
  Record busy = plain;
  // These six are the fields of the record for which the file has no entry line.
  for (const Field f : {testsupport::kPicaan, testsupport::kPicaaus, testsupport::kElitean,
                        testsupport::kEliteaus, testsupport::kLqan, testsupport::kLqaus}) {
    busy.Set(f, "\x1bxyz");
  }
  // Bytes 0 to 3 lie before the name. The 22 fields of 26 bytes end at 4 + 572 = 576, so 576 and
  // 577 lie behind the last field.
  for (const std::size_t offset : {0u, 1u, 2u, 3u, 576u, 577u}) busy.Poke(offset, 0x5A);
  EXPECT_EQ(Written(busy), Written(plain));
}

TEST_F(SchreibenTest, WritesTheChosenEntryAndReplacesALongerFile) {
  // Longer than any text the writer makes, so remains of the old file would stand after the new
  // lines.
  testsupport::WriteFile(kTdt, std::string(10000, 'x'));
  const std::vector<Record> records = testsupport::Numbered(3);
  Write(records, 2);
  // Entries count from 1, so entry 2 is records[1].
  EXPECT_EQ(testsupport::ReadFile(kTdt), testsupport::ExpectedTdt(records[1], kLine8));
}

// No record to write: no file is made or changed.
TEST_F(SchreibenTest, EntryOutsideTheTableTouchesNoFile) {
  struct Case {
    int records;
    Word n;
  };
  // Slot 0 never holds a record, 3 is one past the two loaded, 1001 is one past the 1000 the table
  // can take, and 65535 is the largest Word. With no records loaded, even entry 1 is outside,
  // whatever an earlier test had loaded.
  for (const Case c :
       {Case{0, 1}, Case{0, 0}, Case{2, 0}, Case{2, 3}, Case{2, 1001}, Case{2, 65535}}) {
    // An existing file has to stay as it is and a missing one must not be created, so each case
    // runs both ways.
    for (const bool old_file : {true, false}) {
      fs::remove(kTdt);
      if (old_file) testsupport::WriteFile(kTdt, "alt");
      Write(testsupport::Numbered(c.records), c.n);
      const std::vector<std::string> expected =
          old_file ? std::vector<std::string>{kDat, kTdt} : std::vector<std::string>{kDat};
      EXPECT_EQ(cwd_.Entries(), expected) << c.records << " records, n " << c.n;
      if (old_file) {
        // The list of names alone would not show a file that had been emptied or rewritten.
        EXPECT_EQ(testsupport::ReadFile(kTdt), "alt");
      }
    }
  }
}

}  // namespace
