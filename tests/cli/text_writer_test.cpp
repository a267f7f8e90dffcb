// The text writer: how each kind of field reads, and that the reader gives back every
// collection exactly, whatever its bytes.
#include "cli/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_reader.h"
#include "support/case_name.h"
#include "support/drucker_fixture.h"
#include "text_format_fixture.h"

namespace {

using testsupport::CaseName;
using testsupport::PrintTo;
using testsupport::Record;
namespace f = testsupport;

// The writer's input goes through Records, which drops a last part shorter than a record, so the
// bytes must be whole records for the dump to show them all.
std::string Dump(const std::string& bytes) {
  return cli::WriteText(clitest::Records(bytes));
}

// The line of `key` in a dump of one record.
std::string LineOf(const std::string& text, const std::string& key) {
  // Goes through the dump line by line and gives the first match without its line end; with
  // several records that is the line of the first.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    // The key must be the whole line, as for an empty field, or be followed by a blank; a longer
    // key that only begins the same way does not match.
    if (line == key || line.starts_with(key + ' ')) return line;
    at = end + 1;
  }
  // A text no dump line equals, so that a missing line shows up in the failed comparison together
  // with its key.
  return "(no line " + key + ")";
}

// A record, the key of the one field looked at, and the line it must give.
struct Shown {
  const char* name;
  Record record;
  std::string key;
  // The complete line with its padding: values start in column 12, after the longest key,
  // druckerart, and one blank.
  std::string line;
};

class TextWriterLine : public ::testing::TestWithParam<Shown> {};

// Only the line of the given key is compared; the record's other fields do not matter to the row.
TEST_P(TextWriterLine, ReadsAsWritten) {
  EXPECT_EQ(LineOf(Dump(GetParam().record.Bytes()), GetParam().key), GetParam().line);
}

// The same byte reads differently by field: 0x81 is ü in a name but 129 in a sequence. With length
// 1 over the bytes 1B 00 46 the line is ESC | 0 "F"; with only zeros after the length the mark is
// left out, while a zero within the length is written. len= appears for a length above the 25
// bytes of the field, such as 26 or 200.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextWriterLine,
    ::testing::Values(
        Shown{"Name", Record().Name("Epson FX-80"), "name", "name       \"Epson FX-80\""},
        Shown{"NameWithUmlaut", Record().Name("B\x81ro \x8erger"), "name",
              "name       \"B\xc3\xbcro \xc3\x84rger\""},
        Shown{"NameWithQuote", Record().Name("12\" Drucker"), "name",
              "name       \"12\"\" Drucker\""},
        // Control bytes, DEL and the no-break space would be invisible or act on a terminal.
        Shown{"NameWithControls",
              Record().Name("A\x01"
                            "B\x7f\xff"),
              "name", "name       \"A\" 1 \"B\" 127 255"},
        Shown{"EmptyName", Record(), "name", "name"},
        Shown{"Sequence", Record().Set(f::kFettan, "\x1b(s16.67H"), "fettan",
              "fettan     ESC \"(s16.67H\""},
        // In a sequence the upper half are numbers for the printer, not letters.
        Shown{"SequenceNumbers", Record().Set(f::kInit, std::string("\x1b*\x01\xc8\x00\x81", 6)),
              "init", "init       ESC \"*\" 1 200 0 129"},
        Shown{"SequenceControl", Record().Set(f::kSchmalan, "\x0f"), "schmalan", "schmalan   15"},
        Shown{"EmptySequence", Record(), "lqaus", "lqaus"},
        Shown{"FillAfterLength", Record().Set(f::kInit, std::string("\x1b\0F", 3)).Poke(30, 1),
              "init", "init       ESC | 0 \"F\""},
        Shown{"ZeroFillLeftOut", Record().Set(f::kInit, std::string("\x1b\0\0", 3)).Poke(30, 1),
              "init", "init       ESC"},
        Shown{"ZerosWithinTheLength", Record().Set(f::kInit, std::string("\x1bx\0", 3)), "init",
              "init       ESC \"x\" 0"},
        Shown{"OnlyFill", Record().Name("Star").Poke(4, 0), "name", "name       | \"Star\""},
        Shown{"LengthAboveTheField", Record().Name("ABC").Poke(4, 200), "name",
              "name       len=200 \"ABC\""},
        Shown{"LengthAboveAnEmptyField", Record().Poke(30, 26), "init", "init       len=26"},
        Shown{"Dele", Record().Poke(0, 0xFE).Poke(1, 0xFF).Poke(2, 0xFF).Poke(3, 0xFF), "dele",
              "dele       -2"},
        Shown{"Druckerart", Record().Poke(576, 2).Poke(577, 1), "druckerart", "druckerart 258"}),
    CaseName());

// Two records with nothing but a name, so every other field is empty or zero and must have its
// line all the same.
TEST(TextWriter, StartsWithACommentAndGivesEveryFieldALine) {
  const std::string text = Dump(f::Collection({Record().Name("A"), Record().Name("B")}));
  EXPECT_TRUE(text.starts_with("# ")) << text;
  for (const char* key : {"name",    "dele",     "druckerart", "init",     "fettan",   "fettaus",
                          "unteran", "unteraus", "breitan",    "breitaus", "kursivan", "kursivaus",
                          "hochan",  "hochaus",  "tiefan",     "tiefaus",  "schmalan", "schmalaus",
                          "picaan",  "picaaus",  "elitean",    "eliteaus", "lqan",     "lqaus"}) {
    std::size_t count = 0;
    // The search begins with the line feed, so a key is found only at the start of a line and not
    // inside the header's text or a value.
    for (std::size_t at = text.find('\n' + std::string(key)); at != std::string::npos;
         at = text.find('\n' + std::string(key), at + 1)) {
      // The character behind the key tells a whole key from the beginning of a longer word.
      const char after = text[at + 1 + std::string(key).size()];
      // Adds one for a match and nothing otherwise.
      count += after == ' ' || after == '\n';
    }
    // One line for each of the two records, no more and no fewer.
    EXPECT_EQ(count, 2u) << key;
  }
  // The header ends at the first blank line; the + 1 keeps the line feed of its last line but not
  // the blank line.
  EXPECT_EQ(cli::WriteText({}), text.substr(0, text.find("\n\n") + 1)) << "the header alone";
}

// Shares its name with the helper function in testsupport, which is why that one is called as
// f::Collection here.
struct Collection {
  const char* name;
  std::string bytes;
};

class RoundTrip : public ::testing::TestWithParam<Collection> {};

// Goes from bytes to text and back, so a byte the writer shows in a form the reader takes
// differently is caught.
TEST_P(RoundTrip, TheReaderGivesBackEveryByte) {
  const std::string text = Dump(GetParam().bytes);
  const auto result = cli::ReadText(text);
  const auto* fault = std::get_if<cli::TextFault>(&result);
  // A refusal by the reader would mean that the writer gave text outside the reader's own rules;
  // line and reason are printed then.
  ASSERT_EQ(fault, nullptr) << fault->line << ": " << fault->reason;
  EXPECT_EQ(clitest::Bytes(std::get<0>(result)), GetParam().bytes);
  // Canonical: the text of what was read is the same text.
  EXPECT_EQ(cli::WriteText(std::get<0>(result)), text);
}

// Goes through the dump byte by byte, as a terminal would get it.
TEST_P(RoundTrip, WritesNoControlCharacterButLineFeed) {
  const std::string text = Dump(GetParam().bytes);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Made unsigned first: where char is signed, the bytes of UTF-8 sequences would be negative
    // and fail the comparison with 0x20.
    const auto b = static_cast<Byte>(text[i]);
    ASSERT_TRUE((b >= 0x20 && b != 0x7F) || b == '\n') << "byte " << int{b} << " at " << i;
    // C1 controls in UTF-8: C2 80 to C2 9F.
    ASSERT_FALSE(b == 0xC2 && i + 1 < text.size() && static_cast<Byte>(text[i + 1]) < 0xA0)
        << "a C1 control at " << i;
  }
}

// From no record at all to 64 records of noise. The bytes must be a multiple of kRecordSize, as
// the row of zeros is, or the cut tail would be missing after the way back.
INSTANTIATE_TEST_SUITE_P(Collections, RoundTrip,
                         ::testing::Values(Collection{"Empty", ""},
                                           Collection{"Zeros", std::string(f::kRecordSize, '\0')},
                                           Collection{"EveryByteEverywhere",
                                                      f::EveryByteEverywhere()},
                                           Collection{"Noise", f::NoiseRecords(64)},
                                           Collection{"Numbered", f::Collection(f::Numbered(20))}),
                         CaseName());

}  // namespace
