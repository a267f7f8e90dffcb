// The text reader: each way of writing a value gives its bytes, and every fault is refused
// with its line and reason.
#include "cli/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/drucker_fixture.h"
#include "text_format_fixture.h"

namespace {

using testsupport::CaseName;
using testsupport::Collection;
using testsupport::PrintTo;
using testsupport::Record;
namespace f = testsupport;

// Dele and Druckerart as the record holds them: little-endian at offsets 0 and 576.
Record WithNumbers(Record r, std::uint32_t dele, std::uint16_t art) {
  // Lowest byte first: -2 comes as 0xFFFFFFFE and is stored as FE FF FF FF. Taking dele unsigned
  // keeps the shifts free of any sign.
  for (std::size_t i = 0; i < 4; ++i) r.Poke(i, static_cast<Byte>(dele >> (8 * i)));
  // 258 is 0x0102, so 576 gets 02 and 577 gets 01. The record came by value, so the caller's own
  // is not changed.
  return r.Poke(576, static_cast<Byte>(art)).Poke(577, static_cast<Byte>(art >> 8));
}

// A text that must be accepted and the records it gives, in order; the list is empty for a text
// without entries.
struct Good {
  const char* name;
  std::string text;
  std::vector<Record> records;
};

class TextReaderGood : public ::testing::TestWithParam<Good> {};

// Checks the form of ReadText that takes a whole string and gives either the records or a fault.
TEST_P(TextReaderGood, GivesTheRecords) {
  const auto result = cli::ReadText(GetParam().text);
  const auto* fault = std::get_if<cli::TextFault>(&result);
  // The message reads through the pointer, which is sound because it is only evaluated when the
  // check fails, and then the pointer is not null.
  ASSERT_EQ(fault, nullptr) << fault->line << ": " << fault->reason;
  // Both sides are compared as raw bytes, so the length bytes and whatever lies behind the length
  // count as much as the visible text.
  EXPECT_EQ(clitest::Bytes(std::get<0>(result)), Collection(GetParam().records));
}

// Offset 4 is the length byte of name and 30 that of init: 26 apart, one length byte and 25 bytes
// of content. So "Star" | " FX-80" stores all ten characters but the length 4, and len=200 changes
// the length byte alone. Neighbouring tokens are joined: "12"" Drucker" followed by """" gives 12"
// Drucker". Numbers are decimal even with leading zeros, so 007 is 7. The longest line is 2 +
// 65534 = 65536 bytes, its CR LF not counted.
INSTANTIATE_TEST_SUITE_P(
    Values, TextReaderGood,
    ::testing::Values(
        Good{"Empty", "", {}},
        Good{"OnlyComments", "# eine Sammlung ohne Eintrag\n\n   # eingerückt\n", {}},
        Good{"NameOnly", "name \"Epson FX-80\"\n", {Record().Name("Epson FX-80")}},
        Good{"EmptyName", "name\n", {Record()}},
        Good{"EveryKindOfToken",
             "name      \"\xc3\x84rger\"\n"
             "dele      -2\n"
             "druckerart 258\n"
             "init      ESC \"@\" 7 DEL SP 007\n"
             "lqaus     NUL US\n",
             {WithNumbers(Record()
                              .Name("\x8erger")
                              .Set(f::kInit, "\x1b@\x07\x7f \x07")
                              .Set(f::kLqaus, std::string("\0\x1f", 2)),
                          0xFFFFFFFE, 258)}},
        Good{"ControlNames",
             "name\ninit NUL SOH STX ETX EOT ENQ ACK BEL BS HT LF VT FF CR SO SI\n"
             "fettan DLE DC1 DC2 DC3 DC4 NAK SYN ETB CAN EM SUB ESC FS GS RS US\n",
             {Record()
                  .Set(f::kInit, std::string("\0\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17", 16))
                  .Set(f::kFettan, "\20\21\22\23\24\25\26\27\30\31\32\33\34\35\36\37")}},
        Good{"DoubledQuote",
             "name \"12\"\" Drucker\" \"\"\"\"\n",
             {Record().Name("12\" Drucker\"")}},
        Good{"EmptyQuotedText", "name \"\" \"A\"\n", {Record().Name("A")}},
        // The PC glyphs stand for their bytes: the smiley for 1, the no-break space for 255.
        Good{
            "PcGlyphs", "name \"\xe2\x98\xba\xc2\xa0\xc3\xbc\"\n", {Record().Name("\x01\xff\x81")}},
        Good{"FillAfterLength",
             "name \"Star\" | \" FX-80\"\ninit ESC \"@\" | 0 7\n",
             {Record()
                  .Name("Star FX-80")
                  .Poke(4, 4)
                  .Set(f::kInit, std::string("\x1b@\0\x07", 4))
                  .Poke(30, 2)}},
        Good{"OnlyFill", "name | \"Ep\"\n", {Record().Name("Ep").Poke(4, 0)}},
        Good{"LengthAboveTheField", "name len=200 \"ABC\"\n", {Record().Name("ABC").Poke(4, 200)}},
        Good{"LengthBelowTheBytes",
             "name\ninit len=1 ESC \"E\"\n",
             {Record()
                  .Set(f::kInit,
                       "\x1b"
                       "E")
                  .Poke(30, 1)}},
        Good{"LengthGiven", "name len=1 \"AB\"\n", {Record().Name("AB").Poke(4, 1)}},
        Good{"FullField",
             "name \"1234567890123456789012345\"\n",
             {Record().Name("1234567890123456789012345")}},
        Good{"Extremes",
             "name\ndele -2147483648\ndruckerart 65535\nname\ndele 2147483647\n",
             {WithNumbers(Record(), 0x80000000, 65535), WithNumbers(Record(), 0x7FFFFFFF, 0)}},
        Good{"BlanksTabsAndLineEnds",
             "\xef\xbb\xbf# Kopf\r\n\tname\t\"A\"  \r\n  init\tESC\t\"@\"\r\n\r\nname \"B\"",
             {Record().Name("A").Set(f::kInit, "\x1b@"), Record().Name("B")}},
        // A no-break space is a character of code page 437 (255) in quoted text, and a comment
        // may hold anything it can show.
        Good{"NoBreakSpaceInText", "name \"\xc2\xa0\"\n# \xc2\xa0\n", {Record().Name("\xff")}},
        Good{"LongestLine", "# " + std::string(65534, 'x') + "\r\nname\n", {Record()}},
        Good{"FieldsInAnyOrder",
             "name \"A\"\nlqaus 1\ninit 2\ndruckerart 3\n",
             {WithNumbers(Record().Name("A").Set(f::kLqaus, "\x01").Set(f::kInit, "\x02"), 0, 3)}},
        Good{"EveryKey",
             "name \"N\"\ninit 1\nfettan 2\nfettaus 3\nunteran 4\nunteraus 5\nbreitan 6\n"
             "breitaus 7\nkursivan 8\nkursivaus 9\nhochan 10\nhochaus 11\ntiefan 12\n"
             "tiefaus 13\nschmalan 14\nschmalaus 15\npicaan 16\npicaaus 17\nelitean 18\n"
             "eliteaus 19\nlqan 20\nlqaus 21\n",
             {[] {
               // Each key gets its own number as its only byte, so two keys exchanged in the
               // reader would show up as exchanged bytes.
               Record r = Record().Name("N");
               for (int j = 1; j <= 21; ++j) {
                 // Relies on Field numbering init to lqaus as 1 to 21, in the same order as the
                 // text above. The string is built from a count and a character, so it is one byte
                 // long whatever its value.
                 r.Set(static_cast<f::Field>(j), std::string(1, static_cast<char>(j)));
               }
               return r;
             }()}}),
    CaseName());

// The text from a source that gives it a byte at a time.
cli::TextSource ByteByByte(const std::string& text, std::size_t& given) {
  // Both captures are references: the text and the counter must outlive the source, so callers
  // keep them in named variables. The counter is shared so that a test can see how much was taken.
  return [&text, &given](std::span<char> into) -> std::size_t {
    // Zero bytes tell the reader that the text has ended; the check for an empty span keeps the
    // next line from writing outside it.
    if (given == text.size() || into.empty()) return 0;
    into[0] = text[given++];
    return 1;
  };
}

// With one byte per call, each line end, quoted text and word is cut at every possible place,
// which a reader that looked only at the current piece would not survive.
TEST(TextReaderSource, ReadsTheSameTextInAnyPieces) {
  // The CR and its LF arrive in different pieces, and the last line has no line end, so the end of
  // the text must finish it.
  const std::string text = "# Kopf\r\nname \"A\"\ninit ESC\n\nname \"B\"";
  std::size_t given = 0;
  std::vector<converter::Druckerdef> entries;
  // This form hands each entry to the callback and returns only the fault, if there is one.
  const auto fault =
      cli::ReadText(ByteByByte(text, given),
                    [&entries](const converter::Druckerdef& d) { entries.push_back(d); });
  ASSERT_FALSE(fault) << fault->reason;
  // The second record shows that the entry still open at the end of the text is delivered too.
  EXPECT_EQ(clitest::Bytes(entries),
            Collection({Record().Name("A").Set(f::kInit, "\x1b"), Record().Name("B")}));
}

// A long line is refused once the limit is passed, without the rest of it being read.
TEST(TextReaderSource, StopsReadingALongLineAtTheLimit) {
  // The first line takes 5 bytes; the second is a comment of 10 MiB and one byte, without a line
  // end.
  const std::string text = "name\n#" + std::string(std::size_t{10} << 20, 'x');
  std::size_t given = 0;
  const auto fault = cli::ReadText(ByteByByte(text, given), [](const converter::Druckerdef&) {});
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, 2u);
  // Five bytes for the first line, the limit for the second, and two more as leeway for noticing
  // that it is passed. With the 65536 bytes named in the message that is 65543 of more than ten
  // million. Since the source gives one byte per call, the counter shows exactly what was read.
  EXPECT_LE(given, 5 + cli::kMaxLineBytes + 2);
}

// Lines are counted past 2^31: the numbering starts just below it.
TEST(TextReaderSource, CountsLinesPastTwoToTheThirtyFirst) {
  // The unknown field stands on the fourth line; the empty lines before it have to be counted as
  // well.
  const std::string text = "name\n\n\nfett\n";
  std::size_t given = 0;
  // The number of the first line, 2147483646. It is passed in so that the test need not read two
  // thousand million lines.
  const std::uint64_t start = (std::uint64_t{1} << 31) - 2;
  const auto fault = cli::ReadText(
      ByteByByte(text, given), [](const converter::Druckerdef&) {}, start);
  ASSERT_TRUE(fault);
  // Three lines after the start: 2^31 - 2 + 3 = 2^31 + 1. A signed count of 32 bits could not hold
  // this number.
  EXPECT_EQ(fault->line, (std::uint64_t{1} << 31) + 1);
  EXPECT_EQ(fault->reason, "unbekanntes Feld »fett«");
}

// A text that must be refused, with the place and the wording of the refusal.
struct Bad {
  const char* name;
  // A string and not a char pointer, because one row holds a zero byte and needs its length given.
  std::string text;
  // Counted from 1, and 64 bits wide like the numbers the reader is tested with above.
  std::uint64_t line;
  const char* reason;
};

class TextReaderBad : public ::testing::TestWithParam<Bad> {};

// Line and reason are checked apart, so a failure shows which of the two is off.
TEST_P(TextReaderBad, NamesTheLineAndTheReason) {
  const auto result = cli::ReadText(GetParam().text);
  const auto* fault = std::get_if<cli::TextFault>(&result);
  // An ASSERT, since the lines below read through the pointer, which is null when the text was
  // accepted.
  ASSERT_NE(fault, nullptr) << "accepted";
  EXPECT_EQ(fault->line, GetParam().line);
  EXPECT_EQ(fault->reason, GetParam().reason);
}

// Exactly 25 characters between the quotes, the most a field holds: alone it is accepted above,
// and any single byte after it is too many, behind the mark or with len=30 as well.
constexpr const char* k25 = "\"1234567890123456789012345\"";

INSTANTIATE_TEST_SUITE_P(
    Faults, TextReaderBad,
    ::testing::Values(
        Bad{"UnknownField", "name \"A\"\nfett ESC\n", 2, "unbekanntes Feld »fett«"},
        Bad{"KeyInCapitals", "NAME \"A\"\n", 1, "unbekanntes Feld »NAME«"},
        Bad{"FieldBeforeName", "# Kopf\ninit ESC\n", 2, "»init« vor dem ersten »name«"},
        Bad{"FieldTwice", "name \"A\"\ninit ESC\ninit ESC\n", 3,
            "»init« steht zweimal in diesem Eintrag"},
        Bad{"DeleTwice", "name\ndele 1\ndele 1\n", 3, "»dele« steht zweimal in diesem Eintrag"},
        Bad{"NameUnquoted", "name Epson FX-80\n", 1, "unbekanntes Wort »Epson«"},
        Bad{"TooLong", std::string("name\ninit ") + k25 + " 1\n", 2,
            "»init« hat mehr als 25 Bytes"},
        Bad{"TooLongWithFill", std::string("name ") + k25 + " | 1\n", 1,
            "»name« hat mehr als 25 Bytes"},
        Bad{"TooLongWithLength", std::string("name len=30 ") + k25 + " 1\n", 1,
            "»name« hat mehr als 25 Bytes"},
        Bad{"ByteAbove255", "name\ninit 256\n", 2, "»256« ist kein Byte (0 bis 255)"},
        Bad{"HugeNumber", "name\ninit 99999999999999999999999\n", 2,
            "»99999999999999999999999« ist kein Byte (0 bis 255)"},
        Bad{"NegativeByte", "name\ninit -1\n", 2, "unbekanntes Wort »-1«"},
        Bad{"UnknownWord", "name\ninit ESCAPE\n", 2, "unbekanntes Wort »ESCAPE«"},
        Bad{"LowerCaseName", "name\ninit esc\n", 2, "unbekanntes Wort »esc«"},
        // The driver file's own way of writing a byte is no comment here, and no byte either.
        Bad{"TdtStyleByte", "name\ninit #27 #64\n", 2, "unbekanntes Wort »#27«"},
        Bad{"OpenQuote", "name \"abc\n", 1, "Text ohne schließendes Anführungszeichen"},
        Bad{"OpenQuoteAfterDoubled", "name \"a\"\"\n", 1,
            "Text ohne schließendes Anführungszeichen"},
        Bad{"NoBlankAfterQuote", "name \"a\"ESC\n", 1,
            "nach dem schließenden Anführungszeichen fehlt ein Leerzeichen"},
        Bad{"NotInCodePage", "name \"A \xe2\x82\xac\"\n", 1,
            "»\xe2\x82\xac« gibt es in Codepage 437 nicht"},
        Bad{"NotUtf8", "name \"A \xfc\"\n", 1, "kein gültiges UTF-8"},
        Bad{"NotUtf8InAComment", "# f\xfcr\n", 1, "kein gültiges UTF-8"},
        Bad{"Overlong", "# \xc0\xaf\n", 1, "kein gültiges UTF-8"},
        Bad{"Surrogate", "# \xed\xa0\x80\n", 1, "kein gültiges UTF-8"},
        Bad{"BeyondUnicode", "# \xf4\x90\x80\x80\n", 1, "kein gültiges UTF-8"},
        Bad{"CutSequence", "name \"\xc3\"\n", 1, "kein gültiges UTF-8"},
        Bad{"EscapeInText", "name \"A\x1b[31m\"\n", 1,
            "Steuerzeichen U+001B an Stelle 8 der Zeile"},
        Bad{"NulInAComment", std::string("# a\0b\n", 6), 1,
            "Steuerzeichen U+0000 an Stelle 4 der Zeile"},
        Bad{"Delete", "name \"A\x7f\"\n", 1, "Steuerzeichen U+007F an Stelle 8 der Zeile"},
        Bad{"C1Control",
            "# \xc2\x9b"
            "31m\n",
            1, "Steuerzeichen U+009B an Stelle 3 der Zeile"},
        // The characters nobody sees, named where they stand (the position in characters).
        Bad{"CarriageReturnInside", "name \"\xc3\x84\rB\"\n", 1,
            "CR (U+000D) an Stelle 8: Zeilen enden mit LF oder CR LF, nicht mit CR allein"},
        Bad{"LinesEndedByCrAlone", "# Kopf\rname \"A\"\rinit ESC\r", 1,
            "CR (U+000D) an Stelle 7: Zeilen enden mit LF oder CR LF, nicht mit CR allein"},
        Bad{"LongTextOfCrLines",
            [] {
              std::string text = "name \"A\"\n";
              // "# eine Zeile" has 12 characters, which puts the first CR at 13. Without any LF
              // these pieces form one line of 130000 bytes, beyond the limit, yet the CR must be
              // reported and not the length, as it tells the user what is really wrong.
              for (int i = 0; i < 10000; ++i) text += "# eine Zeile\r";
              return text;
            }(),
            2, "CR (U+000D) an Stelle 13: Zeilen enden mit LF oder CR LF, nicht mit CR allein"},
        Bad{"ByteOrderMarkOnALaterLine", "name \"A\"\n\xef\xbb\xbfname \"B\"\n", 2,
            "unsichtbares Zeichen U+FEFF (Byte-Order-Mark) an Stelle 1; es darf nur am Anfang des "
            "Textes stehen"},
        Bad{"ByteOrderMarkInText", "name \"A\xef\xbb\xbf\"\n", 1,
            "unsichtbares Zeichen U+FEFF (Byte-Order-Mark) an Stelle 8; es darf nur am Anfang des "
            "Textes stehen"},
        Bad{"TwoByteOrderMarks", "\xef\xbb\xbf\xef\xbb\xbfname\n", 1,
            "unsichtbares Zeichen U+FEFF (Byte-Order-Mark) an Stelle 1; es darf nur am Anfang des "
            "Textes stehen"},
        Bad{"NoBreakSpaceAfterTheKey", "name\xc2\xa0\"a\"\n", 1,
            "geschütztes Leerzeichen U+00A0 an Stelle 5: Wörter trennen nur Leerzeichen und "
            "Tabulator"},
        Bad{"NoBreakSpaceBetweenWords", "name \"A\"\ninit ESC\xc2\xa0\"@\"\n", 2,
            "geschütztes Leerzeichen U+00A0 an Stelle 9: Wörter trennen nur Leerzeichen und "
            "Tabulator"},
        // A line longer than 64 KiB, its line end not counted, in a comment too.
        Bad{"LongComment", "# " + std::string(65535, 'x') + "\n", 1,
            "Zeile länger als 65536 Bytes"},
        Bad{"LongLineWithoutEnd", "name\n#" + std::string(200000, 'x'), 2,
            "Zeile länger als 65536 Bytes"},
        Bad{"LongLineBeforeCrLf", "name\n\n#" + std::string(65536, ' ') + "\r\n", 3,
            "Zeile länger als 65536 Bytes"},
        Bad{"TabInText", "name \"A\tB\"\n", 1, "Tabulator im Text (als Zahl 9 schreiben)"},
        Bad{"MarkTwice", "name\ninit 1 | 2 | 3\n", 2, "»|« steht zweimal im Wert"},
        Bad{"LengthTwice", "name len=1 len=2\n", 1, "»len=« steht zweimal im Wert"},
        Bad{"LengthAbove255", "name len=256\n", 1,
            "»len=256«: die Länge ist eine Zahl von 0 bis 255"},
        Bad{"LengthEmpty", "name len=\n", 1, "»len=«: die Länge ist eine Zahl von 0 bis 255"},
        Bad{"LengthAndMark", "name len=3 \"A\" | \"B\"\n", 1,
            "»|« und »len=« schließen einander aus"},
        Bad{"DeleNotANumber", "name\ndele x\n", 2,
            "»dele« ist eine ganze Zahl von -2147483648 bis 2147483647"},
        Bad{"DeleTooLarge", "name\ndele 2147483648\n", 2,
            "»dele« ist eine ganze Zahl von -2147483648 bis 2147483647"},
        Bad{"DeleTwoNumbers", "name\ndele 1 2\n", 2,
            "»dele« ist eine ganze Zahl von -2147483648 bis 2147483647"},
        Bad{"DeleEmpty", "name\ndele\n", 2,
            "»dele« ist eine ganze Zahl von -2147483648 bis 2147483647"},
        Bad{"ArtNegative", "name\ndruckerart -1\n", 2,
            "»druckerart« ist eine ganze Zahl von 0 bis 65535"},
        Bad{"ArtPlus", "name\ndruckerart +1\n", 2,
            "»druckerart« ist eine ganze Zahl von 0 bis 65535"},
        // The first fault counts, on its own line, whatever comes after it.
        Bad{"FirstFaultOnly", "# Kopf\r\n\r\nname \"A\"\r\ninit X\r\ninit Y\r\n", 4,
            "unbekanntes Wort »X«"}),
    CaseName());

}  // namespace
