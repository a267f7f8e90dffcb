// Pens: the rendition of each kind of PC attribute, and the shortest SGR between two pens, with
// only the codes the terminal's entry has.
#include "terminal/output/pens.h"

#include <gtest/gtest.h>

#include <string>

#include "test_terminals.h"

namespace terminal {
namespace {

constexpr Byte kD = Pen::kDefault;

struct LookCase {
  const char* name;
  Byte attr;
  const TermCaps& caps;
  bool mono;
  Look look;
};

TEST(Pens, LookOfEachKindOfAttribute) {
  const TermCaps& sixteen = Xterm();
  const TermCaps eight = Entry("linux");
  const TermCaps plain = PlainAnsi();  // SGR 0, 1 and 7: no underline, no blink
  const LookCase cases[] = {
      {"start-up colour: the terminal's own", 0x07, sixteen, false, {{kD, kD, 0}, false}},
      {"yellow on blue: PC blue is ANSI 4", 0x1E, sixteen, false, {{11, 4, 0}, false}},
      {"black on grey", 0x70, sixteen, false, {{0, 7, 0}, false}},
      {"bright on eight colours: bold", 0x1E, eight, false, {{3, 4, Pen::kBold}, false}},
      {"blinking start-up colour", 0x87, sixteen, false, {{kD, kD, Pen::kBlink}, false}},
      {"no blink where the terminal has none", 0x87, plain, false, {{kD, kD, 0}, false}},
      {"mono: black on black shows nothing", 0x00, sixteen, true, {{kD, kD, 0}, true}},
      {"mono: 1 is underline", 0x01, sixteen, true, {{kD, kD, Pen::kUnderline}, false}},
      {"mono: no underline where the terminal has none", 0x01, plain, true, {{kD, kD, 0}, false}},
      {"mono: 0x70 is reverse", 0x70, sixteen, true, {{kD, kD, Pen::kReverse}, false}},
      {"mono: intensity is bold", 0x0F, sixteen, true, {{kD, kD, Pen::kBold}, false}},
      {"mono: bright underline",
       0x09,
       sixteen,
       true,
       {{kD, kD, Pen::kUnderline | Pen::kBold}, false}},
  };
  for (const LookCase& c : cases) {
    EXPECT_EQ(LookOf(c.attr, c.caps, c.mono), c.look) << c.name;
  }
}

TEST(Pens, ShortestChangeWithTheTerminalsCodes) {
  struct Case {
    const char* name;
    const TermCaps& caps;
    Pen from, to;
    const char* bytes;
  };
  const TermCaps& xterm = Xterm();
  // The Linux console's entry turns off underline (24) and reverse (27), not bold (22) or
  // blink (25): those go by a reset.
  const TermCaps linux_console = Entry("linux");
  const TermCaps plain = PlainAnsi();  // no 39 or 49 either
  const Case cases[] = {
      {"same pen", xterm, {11, 4, 0}, {11, 4, 0}, ""},
      {"colours from the defaults", xterm, {}, {11, 4, 0}, "\x1b[93;44m"},
      {"back to the defaults: a reset", xterm, {11, 4, 0}, {}, "\x1b[m"},
      {"both colours by difference", xterm, {0, 7, 0}, {15, 2, 0}, "\x1b[97;42m"},
      {"one colour by difference", xterm, {0, 7, 0}, {0, 2, 0}, "\x1b[42m"},
      {"underline off by difference", xterm, {3, 4, Pen::kUnderline}, {3, 4, 0}, "\x1b[24m"},
      // xterm's entry never sends 22 (its sgr starts afresh from 0).
      {"bold off without SGR 22: a reset", xterm, {3, 4, Pen::kBold}, {3, 4, 0}, "\x1b[0;33;44m"},
      {"bold off to the defaults: a reset", xterm, {kD, kD, Pen::kBold}, {}, "\x1b[m"},
      // Turning off blink and underline (25;24) costs more than starting afresh with 0;1.
      {"several flags: from a reset",
       xterm,
       {kD, kD, Pen::kBlink | Pen::kUnderline},
       {kD, kD, Pen::kBold},
       "\x1b[0;1m"},
      {"default foreground", xterm, {11, 4, 0}, {kD, 4, 0}, "\x1b[39m"},
      {"the highlight back to the list's colours on eight colours",
       linux_console,
       {7, 2, Pen::kBold},
       {0, 7, 0},
       "\x1b[0;30;47m"},
      {"underline off with its own code",
       linux_console,
       {0, 7, Pen::kUnderline},
       {0, 7, 0},
       "\x1b[24m"},
      {"default foreground without SGR 39: a reset", plain, {1, 4, 0}, {kD, 4, 0}, "\x1b[0;44m"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendPenChange(c.from, c.to, c.caps, out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace terminal
