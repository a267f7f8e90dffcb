// Pens: the rendition of each kind of PC attribute, and the shortest SGR between two pens.
#include "terminal/pens.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

// Checks the two steps from a PC attribute to terminal bytes with tables of cases. LookOf turns an
// attribute into a look, a pen plus a flag for text that shows nothing, depending on the
// terminal's colour count and on monochrome mode. AppendPenChange writes the SGR sequence that
// leads from one pen to another, and nothing between equal pens.
constexpr TermCaps kSixteen{16, true, true, true, true, true};
constexpr TermCaps kEight{8, true, true, true, true, true};
constexpr Byte kD = Pen::kDefault;

struct LookCase {
  const char* name;
  Byte attr;
  const TermCaps& caps;
  bool mono;
  Look look;
};

TEST(Pens, LookOfEachKindOfAttribute) {
  // A pen reads foreground, background, flags. PC and ANSI colour numbers swap the red and blue
  // bits: 0x1E is 14 on 1, which becomes 11 on 4. With eight colours, 11 turns into 3 plus bold.
  const LookCase cases[] = {
      {"start-up colour: the terminal's own", 0x07, kSixteen, false, {{kD, kD, 0}, false}},
      {"yellow on blue: PC blue is ANSI 4", 0x1E, kSixteen, false, {{11, 4, 0}, false}},
      {"black on grey", 0x70, kSixteen, false, {{0, 7, 0}, false}},
      {"bright on eight colours: bold", 0x1E, kEight, false, {{3, 4, Pen::kBold}, false}},
      {"blinking start-up colour", 0x87, kSixteen, false, {{kD, kD, Pen::kBlink}, false}},
      {"mono: black on black shows nothing", 0x00, kSixteen, true, {{kD, kD, 0}, true}},
      {"mono: 1 is underline", 0x01, kSixteen, true, {{kD, kD, Pen::kUnderline}, false}},
      {"mono: 0x70 is reverse", 0x70, kSixteen, true, {{kD, kD, Pen::kReverse}, false}},
      {"mono: intensity is bold", 0x0F, kSixteen, true, {{kD, kD, Pen::kBold}, false}},
      {"mono: bright underline",
       0x09,
       kSixteen,
       true,
       {{kD, kD, Pen::kUnderline | Pen::kBold}, false}},
  };
  for (const LookCase& c : cases) {
    EXPECT_EQ(LookOf(c.attr, c.caps, c.mono), c.look) << c.name;
  }
}

TEST(Pens, ShortestChange) {
  struct Case {
    const char* name;
    Pen from, to;
    const char* bytes;
  };
  // What is shortest depends on what must survive. Dropping bold from 3 on 4 takes 22, since a
  // reset would have to set both colours again; on default colours the bare reset is two bytes
  // shorter.
  const Case cases[] = {
      {"same pen", {11, 4, 0}, {11, 4, 0}, ""},
      {"colours from the defaults", {}, {11, 4, 0}, "\x1b[93;44m"},
      {"back to the defaults: a reset", {11, 4, 0}, {}, "\x1b[m"},
      {"both colours by difference", {0, 7, 0}, {15, 2, 0}, "\x1b[97;42m"},
      {"one colour by difference", {0, 7, 0}, {0, 2, 0}, "\x1b[42m"},
      {"bold off by difference", {3, 4, Pen::kBold}, {3, 4, 0}, "\x1b[22m"},
      {"bold off to the defaults: a reset", {kD, kD, Pen::kBold}, {}, "\x1b[m"},
      // Turning off blink and underline (25;24) costs more than starting afresh with 0;1.
      {"several flags: from a reset",
       {kD, kD, Pen::kBlink | Pen::kUnderline},
       {kD, kD, Pen::kBold},
       "\x1b[0;1m"},
      {"default foreground", {11, 4, 0}, {kD, 4, 0}, "\x1b[39m"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendPenChange(c.from, c.to, out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace terminal
